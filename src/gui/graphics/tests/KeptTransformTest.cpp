// A kept transform gives back and matches the very transform it was given,
// to the last bit, affine or not; a change of any part, however small,
// tells; a forgotten one matches none.

#include "gui/graphics/KeptTransform.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using hl::gui::KeptTransform;

// The rows differ in which parts depart from the identity. The shear of 1e-300 is lost if tiny
// values are taken as zero, and the weighed one has no projective parts but a last part of 2 and
// not 1, so it can't be rebuilt from six values alone.
const struct {
    const char* what;
    QTransform transform;
} Transforms[] = {
    {"identity", QTransform()},
    {"scale and move", QTransform(0.37, 0.0, 0.0, 2.5e-4, -1234.5678, 98765.4321)},
    {"mirrored", QTransform(-1.5, 0.0, 0.0, -0.125, 0.5, -7.0)},
    {"turned", QTransform().rotate(33.0).scale(3.0, 0.5).translate(7.25, -1.5)},
    {"sheared across", QTransform(1.0, 0.0, 1e-300, 1.0, 4.0, 5.0)},
    {"sheared down", QTransform(2.0, -3.5, 0.0, 2.0, 0.0, 0.0)},
    {"affine but weighed", QTransform(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 3.0, 4.0, 2.0)},
    {"projective", QTransform(1.0, 0.1, 0.002, 0.2, 1.0, 0.003, 5.0, 6.0, 1.0)},
};

// The same transform with one part a step of the last bit away.
QTransform Nudged(const QTransform& transform, int part)
{
    // Row by row, in the order the constructor with nine values takes them, so parts 2, 5 and 8
    // are the third column.
    double parts[9] = {transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
        transform.m23(), transform.m31(), transform.m32(), transform.m33()};
    // The smallest step a double can take: 0.0 becomes the smallest positive number, and -1.5
    // moves a little towards zero. A comparison with a tolerance would miss it.
    parts[part] = std::nextafter(parts[part], std::numeric_limits<double>::infinity());
    return QTransform(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7], parts[8]);
}

TEST(KeptTransformTest, GivesBackAndMatchesTheTransformItWasGiven)
{
    for (const auto& entry : Transforms) {
        const KeptTransform kept(entry.transform);
        EXPECT_TRUE(kept == entry.transform) << entry.what;
        EXPECT_FALSE(kept != entry.transform) << entry.what;
        EXPECT_TRUE(kept.Get() == entry.transform) << entry.what;
        const QPointF point(12.5, -3.75);
        EXPECT_EQ(kept.map(point), entry.transform.map(point)) << entry.what;
        EXPECT_TRUE(kept.inverted() == entry.transform.inverted()) << entry.what;
        // Starts from the default and is then assigned, so the assignment is checked apart from
        // the constructor that takes a transform.
        KeptTransform copy;
        copy = kept;
        EXPECT_TRUE(copy == entry.transform) << entry.what;
    }
}

TEST(KeptTransformTest, AnyPartChangedTells)
{
    for (const auto& entry : Transforms) {
        const KeptTransform kept(entry.transform);
        // Parts that are 0 or 1 in a plain affine transform are nudged as well, so a kept form
        // that leaves them out still has to notice the change.
        for (int part = 0; part < 9; ++part) {
            EXPECT_FALSE(kept == Nudged(entry.transform, part)) << entry.what << " part " << part;
        }
    }
}

TEST(KeptTransformTest, AForgottenTransformMatchesNoneUntilGivenOne)
{
    for (const auto& entry : Transforms) {
        KeptTransform kept(entry.transform);
        kept.Forget();
        EXPECT_FALSE(kept == entry.transform) << entry.what;
        // The identity is asked as well, because forgetting by going back to a default transform
        // would match it.
        EXPECT_FALSE(kept == QTransform()) << entry.what;
        // Given a QTransform directly, a forgotten one is usable again.
        kept = entry.transform;
        EXPECT_TRUE(kept == entry.transform) << entry.what;
    }
}

} // namespace
