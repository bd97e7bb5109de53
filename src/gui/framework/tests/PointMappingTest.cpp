// Points mapped in place land where the transform itself maps them, bit for
// bit: a label placed one way at a zoom step and another way when painted
// would give way differently and stand off its line.

#include "gui/framework/PointMapping.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PointMapping, MapsEveryKindOfTransformAsTheTransformDoes)
{
    const struct {
        const char* what;
        QTransform transform;
        QTransform::TransformationType kind;
    } cases[] = {
        {"none", QTransform(), QTransform::TxNone},
        {"a move", QTransform::fromTranslate(-1234.5678, 0.1), QTransform::TxTranslate},
        {"a view's scale and move", QTransform(0.0173, 0.0, 0.0, 3.1e-5, -815.25, 2.0 / 3.0), QTransform::TxScale},
        {"a scale across only", QTransform::fromScale(1.0 / 7.0, 1.0), QTransform::TxScale},
        {"a turn", QTransform().translate(10.0, 20.0).rotate(33.3), QTransform::TxRotate},
        {"a shear", QTransform(1.0, 0.25, 0.5, 1.0, 3.0, 4.0), QTransform::TxShear},
        {"a projection", QTransform(1.0, 0.0, 0.001, 0.0, 1.0, 0.002, 5.0, 6.0, 1.0), QTransform::TxProject},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_EQ(test.transform.type(), test.kind);
        const hl::gui::PointMapping mapping(test.transform);
        for (int i = 0; i < 200; ++i) {
            const QPointF point(coordinate(random) / 3.0, coordinate(random) / 7.0);
            const QPointF expected = test.transform.map(point);
            const QPointF mapped = mapping.Map(point);
            ASSERT_TRUE(SameBits(mapped.x(), expected.x()) && SameBits(mapped.y(), expected.y()))
                << point.x() << ", " << point.y() << " to " << mapped.x() << ", " << mapped.y() << " not "
                << expected.x() << ", " << expected.y();
        }
    }
}

} // namespace
