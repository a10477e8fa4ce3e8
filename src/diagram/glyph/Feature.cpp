/*
 * Implements features, the process-wide set of compatible tag pairs, and the do-nothing defaults
 * of FeatureProvider. The provider owns a shared pointer as its liveness token, so the weak copies
 * handed out by getLivenessToken expire when it is destroyed.
 */
#include "diagram/glyph/Feature.h"

#include <QSet>

#include <functional>
#include <utility>

namespace Kavoline {

namespace {

using TagPair = std::pair<Symbol, Symbol>;

QSet<TagPair>& compatibleTagPairs()
{
    static QSet<TagPair> g_compatibleTagPairs;
    return g_compatibleTagPairs;
}

TagPair ordered(Symbol a, Symbol b)
{
    // Puts the tag whose key string has the lower address first, so (a, b) and (b, a) give the
    // same pair and one entry serves both orders.
    return std::less<const QString*>()(b.key(), a.key()) ? TagPair(b, a) : TagPair(a, b);
}

} // namespace

Feature::Feature(FeatureProvider* provider, const QPointF& localPos, int kind, Symbol tag, int index)
    : m_provider(provider)
    , m_scenePos(provider->getScenePos() + localPos)
    , m_localPos(localPos)
    , m_kind(kind)
    , m_tag(tag)
    , m_index(index)
{
}

Feature::~Feature() = default;

bool Feature::isOnAxis(int axis) const
{
    // Axis 1 (y) is constrained by points and horizontal lines, axis 0 (x) by points and vertical
    // lines.
    return axis ? m_kind != VerticalLine : m_kind != HorizontalLine;
}

bool Feature::isCompatible(Symbol a, Symbol b)
{
    // Equal tags are compatible without any registration; other pairs only after
    // addCompatiblePair.
    return a == b || compatibleTagPairs().contains(ordered(a, b));
}

void Feature::addCompatiblePair(Symbol a, Symbol b)
{
    compatibleTagPairs().insert(ordered(a, b));
}

void Feature::removeCompatiblePair(Symbol a, Symbol b)
{
    compatibleTagPairs().remove(ordered(a, b));
}

Symbol Feature::labelSnapTag()
{
    static const Symbol tag("LabelSnap");
    return tag;
}

FeatureProvider::FeatureProvider()
    : m_liveness(std::make_shared<const int>(0))
{
}

FeatureProvider::~FeatureProvider() = default;

Scene* FeatureProvider::getProviderScene() const
{
    return nullptr;
}

bool FeatureProvider::hasDynamicFeatures() const
{
    return false;
}

bool FeatureProvider::hasDynamicTargetsFor(const QList<Feature>&) const
{
    // By default a dynamic provider is asked on every move, whatever is moving.
    return true;
}

Symbol FeatureProvider::getDynamicTargetTag() const
{
    return Symbol();
}

QList<Feature> FeatureProvider::getTargetFeatures(const QList<Feature>&, const QPointF&)
{
    return {};
}

QList<Feature> FeatureProvider::getFeatures()
{
    return {};
}

void FeatureProvider::showSnapIndicator(Scene*, const Feature&, const Feature&, const QPointF&) {}

void FeatureProvider::hideSnapIndicator(Scene*, const Feature&, const Feature&) {}

} // namespace Kavoline
