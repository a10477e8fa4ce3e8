#include "diagram/DragStep.h"

#include "diagram/Scene.h"
#include "model/Document.h"
#include "util/Assert.h"

#include <algorithm>

namespace Kavoline {

DragStep::DragStep(Scene* scene)
    : m_scene(scene)
{
}

DragStep::~DragStep()
{
    // Only while its objects are there: an owner that goes because one of
    // them left the document (the handle of a removed element) goes while
    // the document is still recording that.
    if (isOpen())
        m_document->abortCommand();
}

Scene* DragStep::getScene() const
{
    return m_scene;
}

void DragStep::setScene(Scene* scene)
{
    m_scene = scene;
}

void DragStep::begin(const QString& text)
{
    KAVOLINE_ASSERT(m_scene);
    revert();
    m_kept.clear();
    m_document = m_scene->getDocument();
    m_document->beginCommand(text);
    m_stepId = m_document->getOpenStepId();
    m_begun = true;
}

void DragStep::keep(ModelObject* object)
{
    m_kept.emplace_back(object);
}

void DragStep::snapFrom(const QPointF& anchor, const QList<FeatureProvider*>& moving,
                        const QList<FeatureProvider*>& carried)
{
    m_snapper.begin(m_scene, anchor, moving, carried);
}

bool DragStep::isStepOpen() const
{
    return m_begun && m_document && m_document->getOpenStepId() == m_stepId;
}

bool DragStep::isOpen() const
{
    return isStepOpen()
           && std::all_of(m_kept.cbegin(), m_kept.cend(),
                          [](const ModelObjectPtr& object) { return object->isAttached(); });
}

void DragStep::revert()
{
    if (isStepOpen())
        m_document->abortCommand();
}

void DragStep::commit()
{
    if (isStepOpen())
        m_document->endCommand();
    end();
}

void DragStep::giveUp()
{
    revert();
    end();
}

void DragStep::end()
{
    m_snapper.clear();
    m_begun = false;
    m_kept.clear();
}

} // namespace Kavoline
