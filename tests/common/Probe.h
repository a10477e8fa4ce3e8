#pragma once

#include "model/Document.h"
#include "model/ModelObject.h"
#include "model/Notification.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <boost/intrusive_ptr.hpp>

namespace KavolineTest {

// A small model class for tests of the document machinery. `target` is a
// reference recorded in the dependency graph; `partner` is a reference that is
// not (like a bound), and a probe that is detached clears every partner
// reference to itself, the way a removed clip point clears a member's bound.
class Probe : public Kavoline::ModelObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ getNumber WRITE writeNumber USER true)
    Q_PROPERTY(KavolineTest::Probe* target READ getTarget WRITE writeTarget USER true)
    Q_PROPERTY(KavolineTest::Probe* partner READ getPartner WRITE writePartner USER true)
    Q_PROPERTY(double settled READ getSettled WRITE writeSettled USER true)

public:
    explicit Probe(QObject* parent)
        : ModelObject(parent)
    {
    }

    ~Probe() override
    {
        if (m_referToSelfWhileDestroyed) {
            // Something taking a reference during destruction must not bring the object back.
            const Kavoline::ModelObjectPtr self(this);
        }
    }

    static Kavoline::Symbol staticGetTypeName()
    {
        static const Kavoline::Symbol name("Probe");
        return name;
    }
    Kavoline::Symbol getTypeName() const override { return staticGetTypeName(); }

    double getNumber() const { return m_number; }
    void writeNumber(double number) { m_number = number; }
    void setNumber(double number) { setValue(Kavoline::Symbol("value"), number); }

    Probe* getTarget() const { return m_target.get(); }
    void writeTarget(Probe* target) { writeReference(m_target, target); }
    void setTarget(Probe* target) { setValue(Kavoline::Symbol("target"), QVariant::fromValue(target)); }

    Probe* getPartner() const { return m_partner.get(); }
    void writePartner(Probe* partner) { m_partner = partner; }
    void setPartner(Probe* partner) { setValue(Kavoline::Symbol("partner"), QVariant::fromValue(partner)); }

    // Reading `settled` hands the value on to the follower through its undoable
    // setter, the way a constructed point settles its position when read.
    double getSettled() const
    {
        if (m_follower && isAttached())
            m_follower->setNumber(m_settled);
        return m_settled;
    }
    void writeSettled(double settled) { m_settled = settled; }
    void setFollower(Probe* follower) { m_follower = follower; }

    void setReferToSelfWhileDestroyed() { m_referToSelfWhileDestroyed = true; }

    int valueChangedCalls = 0;
    int removedCalls = 0;
    QList<bool> attachedDuringHooks;

protected:
    void onValueChanged(const Kavoline::Symbol&, const QVariant&) override { ++valueChangedCalls; }
    void onRemoved() override { ++removedCalls; }
    void onDetaching() override
    {
        for (Probe* other : getDocument()->getObjectsOfType<Probe>()) {
            if (other->getPartner() == this)
                other->setPartner(nullptr);
        }
    }

private:
    double m_number = 0;
    boost::intrusive_ptr<Probe> m_target;
    boost::intrusive_ptr<Probe> m_partner;
    double m_settled = 0;
    Probe* m_follower = nullptr;
    bool m_referToSelfWhileDestroyed = false;
};

using ProbePtr = boost::intrusive_ptr<Probe>;

inline ProbePtr makeProbe(Kavoline::Document& document, double number = 0)
{
    ProbePtr probe = document.getFactory().create<Probe>();
    probe->writeNumber(number);
    return probe;
}

// Adds a probe in a step of its own.
inline ProbePtr addProbe(Kavoline::Document& document, double number = 0)
{
    ProbePtr probe = makeProbe(document, number);
    document.beginCommand(QStringLiteral("Add probe"));
    probe->addToDocument();
    document.endCommand();
    return probe;
}

// The model state that undo and redo must restore: every attached probe by id
// with its values and references.
inline QMap<int, QString> snapshot(const Kavoline::Document& document)
{
    QMap<int, QString> state;
    for (Probe* probe : document.getObjectsOfType<Probe>()) {
        state.insert(probe->getId(), QStringLiteral("value=%1 target=%2 partner=%3")
                                         .arg(probe->getNumber())
                                         .arg(probe->getTarget() ? probe->getTarget()->getId() : 0)
                                         .arg(probe->getPartner() ? probe->getPartner()->getId() : 0));
    }
    return state;
}

// Records the notifications of a document as short texts: "add 3", "remove 3", "change 3 value".
class NotificationLog : public QObject
{
    Q_OBJECT

public:
    explicit NotificationLog(Kavoline::Document& document)
    {
        connect(&document, &Kavoline::Document::documentChanged, this, &NotificationLog::onDocumentChanged);
    }

    QStringList entries;

private Q_SLOTS:
    void onDocumentChanged(const Kavoline::Notification& notification)
    {
        const int id = notification.getObject()->getId();
        switch (notification.getType()) {
        case Kavoline::Notification::Change:
            entries.append(QStringLiteral("change %1 %2")
                               .arg(id)
                               .arg(static_cast<const Kavoline::ChangeNotification&>(notification)
                                        .getPropertyName()
                                        .toString()));
            break;
        case Kavoline::Notification::Add:
            entries.append(QStringLiteral("add %1").arg(id));
            break;
        case Kavoline::Notification::Remove:
            entries.append(QStringLiteral("remove %1").arg(id));
            break;
        }
    }
};

} // namespace KavolineTest
