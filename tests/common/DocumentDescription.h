#pragma once

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/ModelObject.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "util/TypeInfo.h"

#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace KavolineTest {

// The objects of a document as text, in the order they were made, with every
// user property in its exact text and each reference as the position of the
// object it names, followed by the links that the model keeps besides the
// properties and that reading must rebuild: the label and the measure an
// element knows, the members a point ends or bounds, and what each object
// depends on. Equal for two documents exactly when they hold the same objects
// with the same values and links, whatever their ids.
inline QStringList describe(const Kavoline::Document& document)
{
    using namespace Kavoline;
    QList<ModelObjectPtr> objects = document.getObjects().values();
    std::sort(objects.begin(), objects.end(),
              [](const ModelObjectPtr& a, const ModelObjectPtr& b) { return a->getId() < b->getId(); });
    QHash<const ModelObject*, int> positions;
    for (int i = 0; i < objects.size(); ++i)
        positions.insert(objects.at(i).get(), i);
    const auto positionOf = [&](const ModelObject* object) {
        return object ? QStringLiteral("#%1").arg(positions.value(object, -1)) : QStringLiteral("null");
    };
    // For links without an order of their own.
    const auto sortedPositions = [&](const auto& linked) {
        QList<int> sorted;
        for (const ModelObject* object : linked)
            sorted.append(positions.value(object, -1));
        std::sort(sorted.begin(), sorted.end());
        QStringList names;
        for (int position : sorted)
            names.append(QStringLiteral("#%1").arg(position));
        return QLatin1Char('{') + names.join(QLatin1Char(' ')) + QLatin1Char('}');
    };
    const QList<Member*> members = document.getObjectsOfType<Member>();

    QStringList lines;
    for (const ModelObjectPtr& object : objects) {
        QString line = object->getTypeName().toString();
        const QMetaObject* metaObject = object->metaObject();
        for (int i = 0; i < metaObject->propertyCount(); ++i) {
            const QMetaProperty property = metaObject->property(i);
            if (!property.isUser())
                continue;
            const QVariant value = property.read(object.get());
            QString text;
            if (ModelObject::isObjectListVariant(value)) {
                QStringList names;
                for (const ModelObject* referenced : ModelObject::objectListFromVariant(value))
                    names.append(positionOf(referenced));
                text = QLatin1Char('[') + names.join(QLatin1Char(' ')) + QLatin1Char(']');
            } else if (ModelObject::isObjectType(TypeInfo::typeName(value))) {
                text = positionOf(ModelObject::objectFromVariant(value));
            } else {
                text = TypeInfo::toExactString(value);
            }
            line += QStringLiteral(" %1=%2").arg(QString::fromLatin1(property.name()), text);
        }

        if (const auto* element = qobject_cast<const Element*>(object.get()))
            line += QStringLiteral(" | label=%1").arg(positionOf(element->getLabel()));
        if (const auto* linear = qobject_cast<const LinearElement*>(object.get()))
            line += QStringLiteral(" measure=%1").arg(positionOf(linear->getMeasure()));
        if (auto* point = qobject_cast<Point*>(object.get())) {
            QList<const Member*> lowerOf;
            QList<const Member*> upperOf;
            for (Member* member : members) {
                if (point->isLowerBoundOf(member))
                    lowerOf.append(member);
                if (point->isUpperBoundOf(member))
                    upperOf.append(member);
            }
            line += QStringLiteral(" members=%1 lowerBoundOf=%2 upperBoundOf=%3")
                        .arg(sortedPositions(point->getMembers()), sortedPositions(lowerOf), sortedPositions(upperOf));
        }
        line += QStringLiteral(" dependsOn=%1")
                    .arg(sortedPositions(document.getDependencyGraph().getDependencies(object.get())));
        lines.append(line);
    }
    return lines;
}

} // namespace KavolineTest
