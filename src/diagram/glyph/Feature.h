#pragma once

#include "util/Symbol.h"

#include <QList>
#include <QPointF>

#include <memory>

namespace Kavoline {

class FeatureProvider;
class Scene;

// A place that snaps: a point (kind 0, both axes) or a line parallel to an
// axis (kind 1 horizontal, snaps in y; kind 2 vertical, snaps in x). Its
// scene position is fixed when it is made.
class Feature
{
public:
    enum Kind { Point = 0, HorizontalLine = 1, VerticalLine = 2 };

    Feature() = default;
    Feature(FeatureProvider* provider, const QPointF& localPos, int kind = Point, Symbol tag = Symbol(), int index = 0);
    virtual ~Feature();

    Feature(const Feature&) = default;
    Feature& operator=(const Feature&) = default;

    FeatureProvider* getProvider() const { return m_provider; }
    const QPointF& getScenePos() const { return m_scenePos; }
    const QPointF& getLocalPos() const { return m_localPos; }
    int getKind() const { return m_kind; }
    Symbol getTag() const { return m_tag; }
    // A number the maker may record (a grid line's index).
    int getIndex() const { return m_index; }

    // Whether the feature constrains that axis (0 x, 1 y).
    bool isOnAxis(int axis) const;

    // Features snap only to features of a compatible tag: the same tag, or
    // a pair made compatible here.
    static bool isCompatible(Symbol a, Symbol b);
    static void addCompatiblePair(Symbol a, Symbol b);
    static void removeCompatiblePair(Symbol a, Symbol b);

    // The tag of the features of labels and of the targets members offer them.
    static Symbol labelSnapTag();

private:
    FeatureProvider* m_provider = nullptr;
    QPointF m_scenePos;
    QPointF m_localPos;
    int m_kind = Point;
    Symbol m_tag;
    int m_index = 0;
};

// The coordinate of p on an axis (0 x, otherwise y).
inline double getCoordinate(int axis, const QPointF& p)
{
    return axis ? p.y() : p.x();
}

// Something that offers snap features: the things dragged with the cursor
// offer their own (getFeatures), the things to snap to offer targets.
class FeatureProvider
{
public:
    FeatureProvider();
    virtual ~FeatureProvider();

    FeatureProvider(const FeatureProvider&) = delete;
    FeatureProvider& operator=(const FeatureProvider&) = delete;

    // Expires when the provider is destroyed: whoever keeps a provider
    // between events (a snapper over a drag) checks it before each use.
    std::weak_ptr<const void> getLivenessToken() const { return m_liveness; }
    // The scene the provider lives in; null for none. A provider that left
    // the scene a snapper works in is skipped by it.
    virtual Scene* getProviderScene() const;

    virtual QPointF getScenePos() const = 0;
    // The targets depend on the moving features and the offset, so they are
    // asked for again on every move.
    virtual bool hasDynamicFeatures() const;
    // Whether a dynamic provider can offer targets to these moving features
    // at all; one that cannot is not asked on every move.
    virtual bool hasDynamicTargetsFor(const QList<Feature>& moving) const;
    // The tag of the targets a dynamic provider offers.
    virtual Symbol getDynamicTargetTag() const;
    virtual QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset);
    virtual QList<Feature> getFeatures();
    virtual void showSnapIndicator(Scene* scene, const Feature& target, const Feature& moving,
                                   const QPointF& snappedOffset);
    virtual void hideSnapIndicator(Scene* scene, const Feature& target, const Feature& moving);

private:
    std::shared_ptr<const int> m_liveness;
};

} // namespace Kavoline
