#pragma once

#include <QList>

namespace Kavoline {

class ModelObject;

// The table of what hides stretches of a linear element, by element. The
// diagram side decides what an occlusion is and how its stretch is drawn; the
// table lives with the model so that an element can drop its entries when it
// is destroyed without the model knowing anything of drawing. Elements are
// only keys here and occlusions only values: neither is ever dereferenced, and
// the table owns nothing.
class OcclusionRegistry
{
public:
    // What the table files: the diagram side's occlusions derive from it.
    // It holds nothing and is never deleted through this type.
    class Entry
    {
    protected:
        Entry() = default;
        ~Entry() = default;
    };

    OcclusionRegistry() = delete;

    static void add(const ModelObject* subject, Entry* occlusion);
    // Removing a pair that is not there does nothing.
    static void remove(const ModelObject* subject, Entry* occlusion);
    static bool contains(const ModelObject* subject, Entry* occlusion);
    static QList<Entry*> getOcclusions(const ModelObject* subject);
    // Forgets every occlusion of the subject; the occlusions are not told.
    static void removeSubject(const ModelObject* subject);
};

} // namespace Kavoline
