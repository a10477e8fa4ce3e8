#pragma once

#include "diagram/glyph/Control.h"
#include "diagram/glyph/Glyph.h"
#include "geom/Occlusion.h"

#include <QObject>

#include <memory>

class QGraphicsLineItem;

namespace Kavoline {

class Label;
class LabelEditor;
class SpecialTextItem;

// Shows a label: its text along its subject's line, turned so that it always
// reads upright, or beside any other subject. The text is edited in place
// by the glyph's editor (a double click, or the label tool right after it
// made the label), and a text left empty removes the label. Where the text
// box lies across its member's line, the label hides that stretch of the
// line. While it is selected, a thin connector joins the text box to the
// label's point on its subject.
//
// In the glyph's own coordinates the text box is [0, w] x [0, h]; the glyph's
// transform centres it under the glyph's position, turned with the subject.
class LabelGlyph : public QObject, public Glyph, public Control, public Occlusion
{
    Q_OBJECT

public:
    LabelGlyph(Label* label, Scene* scene);
    ~LabelGlyph() override;

    Label* getLabel() const;
    SpecialTextItem* getTextItem() const { return m_text; }
    // Null until the label is first selected on a linear subject.
    QGraphicsLineItem* getConnector() const { return m_connector; }
    LabelEditor* getEditor() const { return m_editor.get(); }
    bool isEditing() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;
    // The label leaves the scene: it stops hiding any of its member's line.
    void detach() override;
    // The text item carries the selection (it draws the selection frame).
    void setSelected(bool on) override;
    bool isSelected() const override;

    // The middles of the top edge, of the box and of the bottom edge of the
    // text: they snap onto the label's own member.
    QList<Feature> getFeatures() override;

    // A double click makes the text editable and gives the click to it.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    // While the text is edited, no tool acts on the mouse moves.
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    bool isActive() const override;

    double getParameter() const override;
    double getWidth() const override;

private:
    void removeEmptiedLabel();
    void placeConnector(bool show);
    void placeOcclusion();
    // Repaints the glyph of the object in this glyph's scene, if it has one.
    void repaintGlyphOf(ModelObject* object) const;

    SpecialTextItem* m_text = nullptr;
    // The box the scene files the glyph under. The text changes size while
    // it is typed, before the glyph hears of it; the box follows only in
    // update, after the scene was told, so the scene never files the glyph
    // under a box it no longer has (it would keep it there after its death).
    QRectF m_box{-4, -4, 8, 8};
    std::unique_ptr<LabelEditor> m_editor;
    QGraphicsLineItem* m_connector = nullptr;
};

} // namespace Kavoline
