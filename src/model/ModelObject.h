#pragma once

#include "util/Symbol.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <utility>

namespace Kavoline {

class Document;
class Visitor;

// Base of every object a document holds. Objects are reference counted through
// intrusive pointers and delete themselves when the last reference goes. While
// attached, every property change is an undoable command of the document's open
// edit step; while not attached it is a plain write.
class ModelObject : public QObject
{
    Q_OBJECT

public:
    using FromVariantConverter = std::function<ModelObject*(const QVariant&)>;
    using ToVariantConverter = std::function<QVariant(ModelObject*)>;
    using FromListVariantConverter = std::function<QList<ModelObject*>(const QVariant&)>;
    using ToListVariantConverter = std::function<QVariant(const QList<ModelObject*>&)>;

    explicit ModelObject(QObject* parent);
    ~ModelObject() override;

    virtual Symbol getTypeName() const = 0;
    virtual void accept(Visitor& visitor);

    Document* getDocument() const;
    int getId() const { return m_objectId; }
    bool isAttached() const { return m_attached; }

    static int nextId();
    static ModelObject* getById(int id);

    QVariant getValue(const Symbol& name) const;
    // Writes the property through its raw writer and announces it; records nothing.
    void applyValue(const Symbol& name, const QVariant& value);
    // The undoable change: recorded in the open step while attached.
    void setValue(const Symbol& name, const QVariant& value);

    // The other properties that the raw writer of `name` may change along
    // with it. A recorded change of `name` puts them back exactly as they
    // were on undo, and as they became on redo. None by default.
    virtual QList<Symbol> coupledProperties(const Symbol& name) const;

    // Brings state that follows from other objects up to date (where a
    // constructed point lies, and the bound order that implies). The document
    // calls it at the end of every step for each object the step changed and
    // each object that depends on one, so that what it changes is recorded in
    // that step. Nothing by default.
    virtual void settle();

    // Grows with every property write and every attach or detach, in any
    // document: a value derived from the model stays right while it stays put.
    static quint64 changeCount() { return s_changeCount; }

    void addToDocument();
    void removeFromDocument();
    void removeWithDependents();

    // Reached only through the add and remove commands.
    void attach();
    void detach();

    static void registerConverters(int typeID, FromVariantConverter fromVariant, ToVariantConverter toVariant);
    static void registerListConverters(int typeID, FromListVariantConverter fromVariant,
                                       ToListVariantConverter toVariant);
    static bool isObjectListVariant(const QVariant& variant);
    static ModelObject* objectFromVariant(const QVariant& variant);
    static QList<ModelObject*> objectListFromVariant(const QVariant& variant);
    static QVariant objectToVariant(const Symbol& typeName, ModelObject* object);
    static QVariant objectListToVariant(const Symbol& typeName, const QList<ModelObject*>& objects);
    static bool isObjectType(const Symbol& typeName);
    static bool isObjectListType(const Symbol& typeName);

protected:
    virtual void dispose();
    virtual void onValueChanged(const Symbol& name, const QVariant& value);
    virtual void onAttached();
    virtual void onDetaching();
    virtual void onRemoved();

    // The raw writers of reference properties: this object depends on what it
    // refers to, so the pair (target, this) of the dependency graph moves with
    // the reference. Returns the old target, held: this object may have been
    // its last holder, and the caller may still need it.
    template <typename T, typename U>
    boost::intrusive_ptr<T> writeReference(boost::intrusive_ptr<T>& reference, U* target);
    // Takes back the pair (from, this) and records (to, this); null ends are ignored.
    void moveDependency(ModelObject* from, ModelObject* to);

    // Whether state that follows from other objects may be brought up to date
    // now: always while the object is not attached (plain writes); while it
    // is attached only inside an open step, which records the change. History
    // that is replayed restores such changes itself, and outside a step they
    // were all made when the last step ended, so a read never records.
    bool maySettle() const;

    // Leaves changeCount alone for one property of one object while it
    // lives: for a write that records what derived values already give (a
    // cache of the result they are computed to), so that reading them does
    // not make every earlier read out of date. Every other write, also one
    // made in its lifetime, counts.
    class DerivedWrite
    {
    public:
        DerivedWrite(const ModelObject* object, const Symbol& name)
            : m_outer(s_derivedWrite)
            , m_object(object)
            , m_name(name)
        {
            s_derivedWrite = this;
        }
        ~DerivedWrite() { s_derivedWrite = m_outer; }
        DerivedWrite(const DerivedWrite&) = delete;
        DerivedWrite& operator=(const DerivedWrite&) = delete;

        bool covers(const ModelObject* object, const Symbol& name) const
        {
            return (object == m_object && name == m_name) || (m_outer && m_outer->covers(object, name));
        }

    private:
        const DerivedWrite* m_outer;
        const ModelObject* m_object;
        Symbol m_name;
    };

private:
    friend class Document;
    friend class ChangeCommand;

    static inline quint64 s_changeCount = 1;
    static inline const DerivedWrite* s_derivedWrite = nullptr;

    // applyValue in its two halves, for commands that write more than one property.
    void writeValue(const Symbol& name, const QVariant& value);
    void announceChange(const Symbol& name);

    friend void intrusive_ptr_add_ref(ModelObject* object);
    friend void intrusive_ptr_release(ModelObject* object);

    int m_refCount = 0;
    bool m_attached = false;
    int m_objectId;
    // Set once the last reference has gone: a reference taken while the object
    // is being destroyed must not bring it back or destroy it a second time.
    bool m_disposing = false;
    // Guards removeWithDependents against dependency cycles.
    bool m_removingWithDependents = false;
};

void intrusive_ptr_add_ref(ModelObject* object);
void intrusive_ptr_release(ModelObject* object);

template <typename T, typename U>
boost::intrusive_ptr<T> ModelObject::writeReference(boost::intrusive_ptr<T>& reference, U* target)
{
    boost::intrusive_ptr<T> old = std::move(reference);
    reference = target;
    moveDependency(old.get(), target);
    return old;
}

using ModelObjectPtr = boost::intrusive_ptr<ModelObject>;

// Sets and hashes of intrusive pointers are sets of object identities.
template <typename T> size_t qHash(const boost::intrusive_ptr<T>& pointer, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<const void*>(pointer.get()), seed);
}

} // namespace Kavoline
