// Pins the rotation conventions every user of host rotations relies on:
// composition order, the sense of multVec and axis-angle, Euler composition
// in the six rotation orders, and how host quaternions meet the physics
// engine's (w, x, y, z) body quaternions.

#include <hxbox3.h>
#include <hxmatrix3.h>
#include <hxorientedbox3.h>
#include <hxquat.h>
#include <hxrotationorder.h>
#include <hxvec3.h>

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
// Allows for single-precision rounding: the cosine of a float 90 degrees is close to zero but not
// exactly zero.
constexpr float kTol = 2e-4f;

float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Draws four components between -1 and 1 and scales them to unit length. Callers seed the
// generator with fixed numbers, so a failing row can be run again.
HxQuat randomRotation(QRandomGenerator &rng)
{
    HxQuat q(float(rng.generateDouble() * 2 - 1), float(rng.generateDouble() * 2 - 1),
             float(rng.generateDouble() * 2 - 1), float(rng.generateDouble() * 2 - 1));
    q.normalize();
    return q;
}

// Components lie from -scale up to scale, so the length can exceed scale.
HxVec3 randomVector(QRandomGenerator &rng, float scale)
{
    return HxVec3(float(rng.generateDouble() * 2 - 1) * scale, float(rng.generateDouble() * 2 - 1) * scale,
                  float(rng.generateDouble() * 2 - 1) * scale);
}

// What the physics engine does with its (w, x, y, z) quaternion: the ordinary
// rotation matrix; column k is body axis k in the world.
HxVec3 engineBodyAxis(float w, float x, float y, float z, int axis)
{
    // Needs a unit quaternion. For a right-handed quarter turn about Z, w and z are 0.7071, so
    // column 0 is (1 - 1, 2 * 0.5, 0) = (0, 1, 0): body X points along world Y.
    const float r[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
        {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
        {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)},
    };
    return HxVec3(r[0][axis], r[1][axis], r[2][axis]);
}

// Host quaternion -> engine quaternion (w, x, y, z) and back.
void toEngine(const HxQuat &h, float q[4])
{
    // Negating x, y and z takes the conjugate. The host turns a vector by conj(q) v q and the
    // engine by q v conj(q), so the same turn has opposite vector parts in the two. Host Z +90
    // becomes (0.7071, 0, 0, -0.7071), whose column 0 is (0, -1, 0), the same X to -Y.
    q[0] = h.w;
    q[1] = -h.x;
    q[2] = -h.y;
    q[3] = -h.z;
}

HxQuat fromEngine(const float q[4])
{
    HxQuat h;
    // The arguments run x, y, z, w, whereas the array starts with w. The last argument asks for
    // normalising, which removes small drift in the length.
    h.setValue(-q[1], -q[2], -q[3], q[0], true);
    return h;
}

// Ordinary Hamilton product of (w, x, y, z) quaternions.
void engineMultiply(const float a[4], const float b[4], float out[4])
{
    // out must be a different array from a and b, because its elements are written while the
    // inputs are still being read. Read as ordinary rotations, a * b applies b first, the reverse
    // of the host's product.
    out[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    out[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    out[2] = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    out[3] = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
}

} // namespace

// Each test checks one convention, and the later ones build on it: the engine and motor tests use
// the composition, Euler and axis-angle rules pinned before them. When several fail together,
// start with the earliest.
class TestMath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vectorBasics();
    void axisAngleSense_data();
    void axisAngleSense();
    void compositionOrder_data();
    void compositionOrder();
    void inverseAndConjugate();
    void axisAngleRoundTrip_data();
    void axisAngleRoundTrip();
    void channelSense_data();
    void channelSense();
    void eulerComposition_data();
    void eulerComposition();
    void eulerRoundTrip_data();
    void eulerRoundTrip();
    void eulerNearestSolution_data();
    void eulerNearestSolution();
    void rotationOrderNames_data();
    void rotationOrderNames();
    void engineFrame_data();
    void engineFrame();
    void motorAngleFromChannel_data();
    void motorAngleFromChannel();
    void matrixOperations();
    void boxes_data();
    void boxes();
    void orientedBox();
};

void TestMath::vectorBasics()
{
    HxVec3 v(3, 4, 0);
    QCOMPARE(v.length(), 5.0f);
    // normalize scales the vector in place and returns the length it had before.
    QCOMPARE(v.normalize(), 5.0f);
    QVERIFY(v.equals(HxVec3(0.6f, 0.8f, 0), 1e-6f));
    HxVec3 zero;
    // A zero vector has no direction; it must stay zero and report 0 rather than turn into NaN.
    QCOMPARE(zero.normalize(), 0.0f);
    QCOMPARE(zero, HxVec3());
    QCOMPARE(HxVec3(1, 0, 0).cross(HxVec3(0, 1, 0)), HxVec3(0, 0, 1));
    // 1 * 4 + 2 * -5 + 3 * 6 = 12; the negative term catches a lost sign.
    QCOMPARE(HxVec3(1, 2, 3).dot(HxVec3(4, -5, 6)), 12.0f);
    HxVec3 w(1, 2, 3);
    // The index operator gives write access, and index 1 is y.
    w[1] = 7;
    QCOMPARE(w.y, 7.0f);
    QCOMPARE(w.data()[2], 3.0f);
    QCOMPARE((HxVec3(1, 2, 3) + HxVec3(1, 1, 1)) * 2.0f - HxVec3(4, 6, 8), HxVec3());
}

void TestMath::axisAngleSense_data()
{
    QTest::addColumn<HxVec3>("axis");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<HxVec3>("v");
    QTest::addColumn<HxVec3>("expected");
    // setValue(axis, angle) turns vectors by -angle about axis.
    QTest::newRow("Z +90 turns X to -Y") << HxVec3::zAxis() << 90.0f << HxVec3::xAxis() << HxVec3(0, -1, 0);
    QTest::newRow("Z -90 turns X to +Y") << HxVec3::zAxis() << -90.0f << HxVec3::xAxis() << HxVec3(0, 1, 0);
    QTest::newRow("X +90 turns Y to -Z") << HxVec3::xAxis() << 90.0f << HxVec3::yAxis() << HxVec3(0, 0, -1);
    QTest::newRow("Y +90 turns Z to -X") << HxVec3::yAxis() << 90.0f << HxVec3::zAxis() << HxVec3(-1, 0, 0);
    // The axis is brought to unit length inside, so (0, 0, 5) turns exactly as the Z axis does.
    QTest::newRow("unnormalised axis") << HxVec3(0, 0, 5) << 90.0f << HxVec3::xAxis() << HxVec3(0, -1, 0);
    QTest::newRow("axis itself stays") << HxVec3(1, 1, 0) << 73.0f << HxVec3(2, 2, 0) << HxVec3(2, 2, 0);
    // With no axis to turn about, the angle is ignored and the vector comes back unchanged.
    QTest::newRow("zero axis is identity") << HxVec3() << 90.0f << HxVec3(1, 2, 3) << HxVec3(1, 2, 3);
}

void TestMath::axisAngleSense()
{
    QFETCH(HxVec3, axis);
    QFETCH(float, degrees);
    QFETCH(HxVec3, v);
    QFETCH(HxVec3, expected);
    const HxQuat q(axis, radians(degrees));
    QVERIFY(q.multVec(v).equals(expected, kTol));
    // The matrix form agrees with multVec.
    QVERIFY(q.toMatrix().operator*(v).equals(expected, kTol));
    // q and -q give the same matrix, so the way back may return either; equalsRotation accepts
    // both where equals would not.
    QVERIFY(HxQuat::fromMatrix(q.toMatrix()).equalsRotation(q, kTol));
}

void TestMath::compositionOrder_data()
{
    QTest::addColumn<HxQuat>("a");
    QTest::addColumn<HxQuat>("b");
    QTest::addColumn<HxVec3>("v");
    // This row tells the two orders apart. X +90 takes (0, 0, 1) to (0, 1, 0), which Y +90 leaves
    // alone. The other way round, Y +90 gives (-1, 0, 0), and X +90 leaves that.
    QTest::newRow("X90 then Y90") << HxQuat(HxVec3::xAxis(), radians(90)) << HxQuat(HxVec3::yAxis(), radians(90))
                                  << HxVec3(0, 0, 1);
    QTest::newRow("Z30 then X-120") << HxQuat(HxVec3::zAxis(), radians(30)) << HxQuat(HxVec3::xAxis(), radians(-120))
                                    << HxVec3(1, 2, 3);
    // The fixed seed keeps the random rows the same from run to run.
    QRandomGenerator rng(12345);
    for (int i = 0; i < 8; ++i)
        QTest::addRow("random %d", i) << randomRotation(rng) << randomRotation(rng) << randomVector(rng, 10);
}

void TestMath::compositionOrder()
{
    QFETCH(HxQuat, a);
    QFETCH(HxQuat, b);
    QFETCH(HxVec3, v);
    // a * b means a first, then b.
    const HxVec3 composed = (a * b).multVec(v);
    // The tolerance is wider here because the random vectors have components up to 10, and
    // rounding grows with them.
    QVERIFY(composed.equals(b.multVec(a.multVec(v)), 1e-3f));
    // The product is the Hamilton product of the components.
    const HxQuat p = a * b;
    QVERIFY(std::fabs(p.w - (a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)) < 1e-6f);
    // The last two terms change sign when a and b are swapped, so this line pins the order of the
    // factors. The w line alone could not, being the same both ways.
    QVERIFY(std::fabs(p.x - (a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y)) < 1e-6f);
    // multVec is conj(q) v q.
    const HxQuat pure(v.x, v.y, v.z, 0);
    const HxQuat sandwich = a.conjugate() * pure * a;
    QVERIFY(HxVec3(sandwich.x, sandwich.y, sandwich.z).equals(a.multVec(v), 1e-3f));
}

void TestMath::inverseAndConjugate()
{
    const HxQuat q = HxQuat(1, 2, 3, 4).normalized();
    QVERIFY((q * q.inverse()).equalsRotation(HxQuat::identity(), 1e-6f));
    QVERIFY(q.inverse().equals(q.conjugate(), 1e-6f));
    // A non-unit quaternion still inverts exactly.
    const HxQuat big(0, 0, 2, 0);
    // The inverse divides the conjugate by the squared length: (0, 0, -2, 0) / 4 = (0, 0, -0.5,
    // 0), and the product has w = 2 * 0.5 = 1. The conjugate alone would give 4.
    QVERIFY((big * big.inverse()).equals(HxQuat::identity(), 1e-6f));
    // A zero quaternion has no inverse; identity is the agreed answer instead of a division by
    // zero.
    QCOMPARE(HxQuat(0, 0, 0, 0).inverse(), HxQuat::identity());
    HxQuat n(0, 0, 3, 4);
    QCOMPARE(n.normalize(), 5.0f);
    QVERIFY(n.equals(HxQuat(0, 0, 0.6f, 0.8f), 1e-6f));
    HxQuat s;
    // The true flag makes setValue normalise, so (0, 0, 3, 4) ends up equal to the normalised n
    // above.
    s.setValue(0, 0, 3, 4, true);
    QVERIFY(s.equals(n, 1e-6f));
    QVERIFY(HxQuat::identity().isIdentity());
    QCOMPARE(HxQuat::identity().multVec(HxVec3(1, 2, 3)), HxVec3(1, 2, 3));
}

void TestMath::axisAngleRoundTrip_data()
{
    QTest::addColumn<HxVec3>("axis");
    QTest::addColumn<float>("angle");
    QTest::newRow("small") << HxVec3(0, 1, 0) << 0.01f;
    QTest::newRow("quarter") << HxVec3(1, 1, 1).normalized() << kPi / 2;
    QTest::newRow("almost half") << HxVec3(0, 0, 1) << 3.1f;
    // A turn of -1 about X is returned as +1 about -X, since the returned angle is not negative.
    QTest::newRow("negative angle flips axis") << HxVec3(1, 0, 0) << -1.0f;
    // 4.0 radians is more than pi, so the shorter way round comes back: 2 * pi - 4 = 2.283 about
    // -Y.
    QTest::newRow("beyond half turn") << HxVec3(0, 1, 0) << 4.0f;
}

void TestMath::axisAngleRoundTrip()
{
    QFETCH(HxVec3, axis);
    QFETCH(float, angle);
    const HxQuat q(axis, angle);
    HxVec3 outAxis;
    float outAngle = 0;
    q.getValue(outAxis, outAngle);
    QVERIFY(outAngle >= 0.0f && outAngle <= kPi + 1e-6f);
    QVERIFY(std::fabs(outAxis.length() - 1.0f) < 1e-5f);
    // Axis and angle may both differ from the input, so the rebuilt rotation is compared and not
    // the numbers.
    QVERIFY(HxQuat(outAxis, outAngle).equalsRotation(q, 1e-5f));

    HxVec3 identityAxis;
    // Starts at 1 so that the 0 expected below must have been written by getValue.
    float identityAngle = 1;
    HxQuat().getValue(identityAxis, identityAngle);
    QCOMPARE(identityAngle, 0.0f);
    // Identity has no axis of its own; X is the fixed choice, which gives callers a unit vector.
    QCOMPARE(identityAxis, HxVec3::xAxis());
}

void TestMath::channelSense_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<HxVec3>("v");
    QTest::addColumn<HxVec3>("expected");
    // A positive channel turns vectors right-handed about its axis.
    QTest::newRow("X +90 turns Y to +Z") << 0 << 90.0f << HxVec3::yAxis() << HxVec3(0, 0, 1);
    QTest::newRow("Y +90 turns Z to +X") << 1 << 90.0f << HxVec3::zAxis() << HxVec3(1, 0, 0);
    QTest::newRow("Z +90 turns X to +Y") << 2 << 90.0f << HxVec3::xAxis() << HxVec3(0, 1, 0);
    QTest::newRow("Z -90 turns X to -Y") << 2 << -90.0f << HxVec3::xAxis() << HxVec3(0, -1, 0);
    // A part turn gives cos 30 = 0.866 along Y and sin 30 = 0.5 along Z, so both size and sense
    // are checked.
    QTest::newRow("X +30 lifts Y towards +Z") << 0 << 30.0f << HxVec3::yAxis() << HxVec3(0, 0.8660254f, 0.5f);
}

void TestMath::channelSense()
{
    QFETCH(int, axis);
    QFETCH(float, degrees);
    QFETCH(HxVec3, v);
    QFETCH(HxVec3, expected);
    HxVec3 e;
    e[axis] = radians(degrees);
    // With one channel set the other two factors are identity, so the six orders must give the
    // same rotation.
    for (int order = 0; order < 6; ++order) {
        const HxQuat q = HxQuat::fromEuler(HxRotationOrder(order), e);
        QVERIFY2(q.multVec(v).equals(expected, kTol), qPrintable(QString::number(order)));
        // The stored form is still the conjugate of the ordinary quaternion:
        // the axis-angle it answers is the same turn with the angle negated.
        HxVec3 storedAxis;
        float storedAngle = 0;
        q.getValue(storedAxis, storedAngle);
        // For X +90 this compares with HxQuat(X axis, -90 degrees): the minus sign is where
        // channels and axis-angle differ in sense.
        QVERIFY(HxQuat(storedAxis, storedAngle).equalsRotation(HxQuat(HxVec3::axis(axis), -e[axis]), kTol));
    }
}

void TestMath::eulerComposition_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<HxVec3>("degrees");
    // The position in this list is the order number, as the rows of rotationOrderNames_data
    // confirm. The two must stay in step.
    const char *names[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    for (int order = 0; order < 6; ++order) {
        // When X or Y is the middle axis, 90 puts the rotation at the pole; composing must work
        // there too, although taking it apart is ambiguous.
        QTest::addRow("%s 90/90/0", names[order]) << order << HxVec3(90, 90, 0);
        QTest::addRow("%s 30/-50/70", names[order]) << order << HxVec3(30, -50, 70);
        QTest::addRow("%s -120/10/160", names[order]) << order << HxVec3(-120, 10, 160);
    }
}

void TestMath::eulerComposition()
{
    QFETCH(int, order);
    QFETCH(HxVec3, degrees);
    const HxRotationOrder ro(order);
    const HxVec3 e(radians(degrees.x), radians(degrees.y), radians(degrees.z));
    const HxQuat q = HxQuat::fromEuler(ro, e);
    // Q = Q(first) * Q(second) * Q(third), each Q(axis) = setValue(axis, -angle of that axis).
    const HxQuat first(HxVec3::axis(ro.firstAxis()), -e[ro.firstAxis()]);
    const HxQuat second(HxVec3::axis(ro.secondAxis()), -e[ro.secondAxis()]);
    const HxQuat third(HxVec3::axis(ro.thirdAxis()), -e[ro.thirdAxis()]);
    QVERIFY(q.equalsRotation(first * second * third, 1e-5f));
    // The first axis is applied first.
    const HxVec3 v(0.3f, -1.2f, 2.0f);
    QVERIFY(q.multVec(v).equals(third.multVec(second.multVec(first.multVec(v))), 1e-4f));
    HxQuat viaSetter;
    viaSetter.setValue(ro, e);
    QVERIFY(viaSetter.equals(q, 1e-7f));
}

void TestMath::eulerRoundTrip_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<HxVec3>("degrees");
    QRandomGenerator rng(777);
    const char *names[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    for (int order = 0; order < 6; ++order) {
        const HxRotationOrder ro(order);
        for (int i = 0; i < 6; ++i) {
            HxVec3 e = randomVector(rng, 179);
            // 179 * 0.49 = 87.7, so the middle angle also stays below the 89 degrees up to which
            // the test compares angles and not just rotations.
            e[ro.secondAxis()] *= 0.49f; // middle angle inside (-90, 90)
            QTest::addRow("%s random %d", names[order], i) << order << e;
        }
        HxVec3 single;
        single[ro.firstAxis()] = -45;
        QTest::addRow("%s first axis only", names[order]) << order << single;
        HxVec3 third;
        third[ro.thirdAxis()] = 170;
        QTest::addRow("%s third axis only", names[order]) << order << third;
        HxVec3 pole;
        // At a middle angle of 90 the first and third turns share one axis. Just their combination
        // is fixed, so 25 and 0 may come back as another pair.
        pole[ro.firstAxis()] = 25;
        pole[ro.secondAxis()] = 90;
        QTest::addRow("%s at the pole", names[order]) << order << pole;
    }
}

void TestMath::eulerRoundTrip()
{
    QFETCH(int, order);
    QFETCH(HxVec3, degrees);
    const HxRotationOrder ro(order);
    const HxVec3 e(radians(degrees.x), radians(degrees.y), radians(degrees.z));
    const HxQuat q = HxQuat::fromEuler(ro, e);
    HxVec3 back;
    q.getValue(ro, back);
    // Decomposition keeps the middle angle within a quarter turn either way. That picks one of the
    // two sets of angles that describe a rotation.
    QVERIFY(std::fabs(back[ro.secondAxis()]) <= kPi / 2 + 1e-5f);
    // Same rotation always; same angles away from the pole.
    QVERIFY(HxQuat::fromEuler(ro, back).equalsRotation(q, 1e-4f));
    if (std::fabs(degrees[ro.secondAxis()]) < 89.0f)
        QVERIFY2(back.equals(e, 1e-3f), qPrintable(QStringLiteral("%1 %2 %3").arg(back.x).arg(back.y).arg(back.z)));
}

void TestMath::eulerNearestSolution_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<HxVec3>("degrees");
    // Plain decomposition would give -160 for X. With 200 as the reference, the answer must be
    // 200, which keeps an animated channel from jumping by a full turn.
    QTest::newRow("XYZ past 180 on X") << int(HxRotationOrder::XYZ) << HxVec3(200, 10, -20);
    QTest::newRow("ZYX past 180 on Z") << int(HxRotationOrder::ZYX) << HxVec3(5, 15, -250);
    // The middle Z angle of 120 is out of reach of getValue. The same rotation has a second form
    // with the middle at 180 - 120 = 60 and the other two shifted by 180, and the reference has to
    // choose between them.
    QTest::newRow("YZX middle past 90") << int(HxRotationOrder::YZX) << HxVec3(20, 30, 120);
    QTest::newRow("XZY two turns") << int(HxRotationOrder::XZY) << HxVec3(400, -30, 10);
    // For ZXY the middle axis is X, so the 90 in the x place is the pole.
    QTest::newRow("ZXY at the pole") << int(HxRotationOrder::ZXY) << HxVec3(90, 40, 15);
}

void TestMath::eulerNearestSolution()
{
    QFETCH(int, order);
    QFETCH(HxVec3, degrees);
    const HxRotationOrder ro(order);
    const HxVec3 e(radians(degrees.x), radians(degrees.y), radians(degrees.z));
    const HxQuat q = HxQuat::fromEuler(ro, e);
    // Given the angles as reference, the nearest decomposition is the angles.
    QVERIFY(q.getEulerNear(ro, e).equals(e, 2e-3f));
    // A reference a little off still finds them.
    const HxVec3 off = e + HxVec3(0.05f, -0.04f, 0.03f);
    const HxVec3 near = q.getEulerNear(ro, off);
    QVERIFY(HxQuat::fromEuler(ro, near).equalsRotation(q, 1e-4f));
    // At the pole a whole line of angle pairs gives the same rotation, so the one nearest to the
    // shifted reference need not be e. The exact comparison works because 90 comes unchanged from
    // the table.
    if (std::fabs(degrees[ro.secondAxis()]) != 90.0f)
        QVERIFY(near.equals(e, 2e-3f));
}

void TestMath::rotationOrderNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::newRow("XYZ") << "XYZ" << 0 << true << 0 << 1 << 2;
    QTest::newRow("XZY") << "XZY" << 1 << true << 0 << 2 << 1;
    QTest::newRow("YXZ") << "YXZ" << 2 << true << 1 << 0 << 2;
    QTest::newRow("YZX") << "YZX" << 3 << true << 1 << 2 << 0;
    QTest::newRow("ZXY") << "ZXY" << 4 << true << 2 << 0 << 1;
    QTest::newRow("zyx lower case") << "zyx" << 5 << true << 2 << 1 << 0;
    // A name that cannot be parsed yields order 0, XYZ, with ok false, so the caller still gets a
    // usable order.
    QTest::newRow("unknown") << "XXY" << 0 << false << 0 << 1 << 2;
    QTest::newRow("empty") << "" << 0 << false << 0 << 1 << 2;
}

void TestMath::rotationOrderNames()
{
    QFETCH(QString, text);
    QFETCH(int, order);
    QFETCH(bool, ok);
    // Starts as the opposite of what is expected, so the test fails if fromString leaves it
    // untouched.
    bool parsed = !ok;
    const HxRotationOrder ro = HxRotationOrder::fromString(text, &parsed);
    QCOMPARE(parsed, ok);
    QCOMPARE(ro.order(), order);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, third);
    QCOMPARE(ro.firstAxis(), first);
    QCOMPARE(ro.secondAxis(), second);
    QCOMPARE(ro.thirdAxis(), third);
    if (ok)
        QCOMPARE(ro.toString(), text.toUpper());
    // A number outside 0 to 5 falls back to order 0, so the axis lookups have a valid order to
    // work from.
    QCOMPARE(HxRotationOrder(17).order(), 0);
}

void TestMath::engineFrame_data()
{
    QTest::addColumn<HxQuat>("orientation");
    QTest::addColumn<HxQuat>("rotation");
    QTest::newRow("identity") << HxQuat() << HxQuat();
    QTest::newRow("orientation only") << HxQuat(HxVec3::zAxis(), radians(90)) << HxQuat();
    QTest::newRow("rotation only") << HxQuat() << HxQuat(HxVec3::xAxis(), radians(-40));
    QRandomGenerator rng(4242);
    for (int i = 0; i < 10; ++i)
        QTest::addRow("random %d", i) << randomRotation(rng) << randomRotation(rng);
}

void TestMath::engineFrame()
{
    QFETCH(HxQuat, orientation);
    QFETCH(HxQuat, rotation);
    // (a) engine body quaternion from h = O * R: (h.w, -h.x, -h.y, -h.z).
    const HxQuat h = orientation * rotation;
    float engine[4];
    toEngine(h, engine);
    // The engine's body axes are the bone's axes in the world.
    for (int axis = 0; axis < 3; ++axis) {
        const HxVec3 engineAxis = engineBodyAxis(engine[0], engine[1], engine[2], engine[3], axis);
        // Checking the three axes separately ties the columns of the engine's matrix to the host's
        // multVec, which a round trip through toEngine and fromEngine could not do.
        QVERIFY(engineAxis.equals(h.multVec(HxVec3::axis(axis)), 1e-4f));
    }
    // (b) reading back gives the bone's world rotation: inverse(O) * H.
    const HxQuat back = orientation.inverse() * fromEngine(engine);
    QVERIFY(back.equalsRotation(rotation, 1e-5f));
}

void TestMath::motorAngleFromChannel_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<float>("limitMin");
    QTest::addColumn<float>("limitMax");
    QTest::addColumn<HxQuat>("orientation");
    QTest::addColumn<HxQuat>("parentOrientation");
    QTest::addColumn<HxQuat>("parentRotation");
    QRandomGenerator rng(99);
    const char *names[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    for (int order = 0; order < 6; ++order) {
        for (int axis = 0; axis < 3; ++axis) {
            // Values run from -30 up to 70, inside the limits in the row. They also stay under 90,
            // so when the axis is the middle one getValue returns the same angle and not its other
            // form.
            const float value = float(rng.generateDouble() * 100 - 30);
            QTest::addRow("%s axis %d", names[order], axis)
                << order << axis << value << -30.0f << 70.0f << randomRotation(rng) << randomRotation(rng)
                << randomRotation(rng);
        }
    }
    // The ends of the range are tested exactly, because negation swaps them: the lowest channel
    // value lands on the upper motor stop.
    QTest::newRow("at the lower limit") << 0 << 0 << -30.0f << -30.0f << 90.0f << HxQuat() << HxQuat() << HxQuat();
    QTest::newRow("at the upper limit") << 4 << 2 << 90.0f << -30.0f << 90.0f << HxQuat(1, 2, 3, 4).normalized()
                                        << HxQuat() << HxQuat(HxVec3(0, 1, 0), 1.0f);
}

void TestMath::motorAngleFromChannel()
{
    QFETCH(int, order);
    QFETCH(int, axis);
    QFETCH(float, degrees);
    QFETCH(float, limitMin);
    QFETCH(float, limitMax);
    QFETCH(HxQuat, orientation);
    QFETCH(HxQuat, parentOrientation);
    QFETCH(HxQuat, parentRotation);
    const HxRotationOrder ro(order);

    // Node model: L = inverse(O) * Q(order, channels) * O, W = L * W(parent).
    HxVec3 channels;
    channels[axis] = radians(degrees);
    // The channel turn is carried out in the bone's own frame: inverse(O) and O around it express
    // that turn in the parent's terms. With O as identity this is just the Euler rotation.
    const HxQuat local = orientation.inverse() * HxQuat::fromEuler(ro, channels) * orientation;
    const HxQuat world = local * parentRotation;

    // The rig's bodies carry conj(O * W) (rule (a)); read back with rule (b).
    float bone[4], parent[4];
    toEngine(orientation * world, bone);
    toEngine(parentOrientation * parentRotation, parent);
    // From here on the values come from the body quaternions, as they would in a running
    // simulation, and not from local or world.
    const HxQuat wb = orientation.inverse() * fromEngine(bone);
    const HxQuat wp = parentOrientation.inverse() * fromEngine(parent);

    // Relative rotation: Wb * inverse(Wp); axis turned by inverse(O).
    const HxQuat rel = wb * wp.inverse();
    HxVec3 relAxis;
    float relAngle = 0;
    rel.getValue(relAxis, relAngle);
    // The axis of L is the channel axis turned by O; inverse(O) turns it back. The result is the
    // Euler rotation that went into local, so its angles are the channels again.
    const HxQuat relInBone(orientation.inverse().multVec(relAxis), relAngle);
    HxVec3 euler;
    relInBone.getValue(ro, euler);
    // Motors count in the opposite sense to channels: a channel of 40 degrees gives a motor angle
    // of -0.698.
    const HxVec3 motor = -euler;

    const float expected = -radians(degrees);
    QVERIFY2(std::fabs(motor[axis] - expected) < 1e-3f, qPrintable(QString::number(motor[axis])));
    for (int other = 0; other < 3; ++other) {
        // One channel was set, so the other two motor angles must stay at zero; a leak here would
        // mean a wrong axis or frame.
        if (other != axis)
            QVERIFY(std::fabs(motor[other]) < 1e-3f);
    }
    // Joint stops: lower = -pi/180 * max, upper = -pi/180 * min.
    const float lower = -0.0174532924f * limitMax;
    const float upper = -0.0174532924f * limitMin;
    // The small allowance is for the rows that lie exactly on a limit, where rounding may put the
    // angle just past it.
    QVERIFY(motor[axis] >= lower - 1e-4f && motor[axis] <= upper + 1e-4f);

    // The body turned right-handed by the channel's angle about the bone's
    // axis in the world (ordinary quaternion algebra). What the engine's
    // joints read of that turn is asked of the engine itself in
    // tests/posingtool/tst_jointsense.cpp.
    float rest[4];
    // The body as it stands with the channel at zero: the local rotation is then identity, so
    // orientation and parent rotation remain.
    toEngine(orientation * parentRotation, rest);
    // Ordinary relative rotation q_bone * conj(q_rest).
    float restConj[4] = {rest[0], -rest[1], -rest[2], -rest[3]};
    float relEngine[4];
    engineMultiply(bone, restConj, relEngine);
    // q and -q are the same turn. Making w non-negative picks the short way round, so the angle
    // found below lies within half a turn.
    if (relEngine[0] < 0)
        for (float &c : relEngine)
            c = -c;
    // The channel's axis is fixed in the bone, so it goes through the same two rotations as the
    // body at rest. The turn about it does not move it.
    const HxVec3 worldAxis = (orientation * parentRotation).multVec(HxVec3::axis(axis));
    // The dot product is the sine of half the angle, with a sign that tells the direction about
    // the axis. For 60 degrees it is 0.5 with w 0.866, and twice the atan2 gives 60 again,
    // positive as the channel is.
    const float signedAngle =
        2.0f * std::atan2(HxVec3(relEngine[1], relEngine[2], relEngine[3]).dot(worldAxis), relEngine[0]);
    QVERIFY2(std::fabs(signedAngle - radians(degrees)) < 1e-3f, qPrintable(QString::number(signedAngle)));
}

void TestMath::matrixOperations()
{
    const HxMatrix3 s = HxMatrix3::diagonal(HxVec3(2, 3, 4));
    QCOMPARE(s * HxVec3(1, 1, 1), HxVec3(2, 3, 4));
    QVERIFY(s.isDiagonal());
    QVERIFY(HxMatrix3::identity().isIdentity());
    const HxMatrix3 r = HxQuat(HxVec3(1, 2, 3), 0.7f).toMatrix();
    // A diagonal matrix on the right scales the columns of r; on the left it would scale the rows.
    // Three different factors show which happened.
    QVERIFY((r * s).equals(HxMatrix3::fromColumns(r.column(0) * 2, r.column(1) * 3, r.column(2) * 4), 1e-5f));
    QVERIFY((r * r.transposed()).equals(HxMatrix3::identity(), 1e-5f));
    // A determinant of +1 rules out a mirrored matrix, which would pass the transpose check above.
    QVERIFY(std::fabs(r.determinant() - 1.0f) < 1e-5f);
    bool ok = false;
    QVERIFY((s.inverted(&ok) * s).equals(HxMatrix3::identity(), 1e-6f));
    QVERIFY(ok);
    // The zero on the diagonal makes the matrix singular. ok is still true from the previous call,
    // so inverted has to set it to false itself.
    HxMatrix3::diagonal(HxVec3(1, 0, 1)).inverted(&ok);
    QVERIFY(!ok);
    // M * M applies the right matrix first.
    const HxMatrix3 a = HxQuat(HxVec3::xAxis(), 1.0f).toMatrix();
    const HxMatrix3 b = HxQuat(HxVec3::yAxis(), 0.5f).toMatrix();
    const HxVec3 v(1, 2, 3);
    // This is the reverse of the quaternion product, where the left factor acts first. Code that
    // moves between the two forms must swap the factors.
    QVERIFY(((a * b) * v).equals(a * (b * v), 1e-5f));
}

void TestMath::boxes_data()
{
    QTest::addColumn<QVector<HxVec3>>("points");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<HxVec3>("min");
    QTest::addColumn<HxVec3>("max");
    QTest::addColumn<HxVec3>("center");
    // A box without points must answer zero vectors, not the extreme values a growing box might
    // start from.
    QTest::newRow("no point") << QVector<HxVec3>() << true << HxVec3() << HxVec3() << HxVec3();
    QTest::newRow("one point") << QVector<HxVec3>{HxVec3(1, 2, 3)} << false << HxVec3(1, 2, 3) << HxVec3(1, 2, 3)
                               << HxVec3(1, 2, 3);
    // Neither point is the minimum in x, y and z at once, so the box has to compare per component:
    // x from -2 to 4, y from 0 to 6, z from -2 to 2.
    QTest::newRow("two corners reversed") << QVector<HxVec3>{HxVec3(4, 0, -2), HxVec3(-2, 6, 2)} << false
                                          << HxVec3(-2, 0, -2) << HxVec3(4, 6, 2) << HxVec3(1, 3, 0);
}

void TestMath::boxes()
{
    QFETCH(QVector<HxVec3>, points);
    QFETCH(bool, empty);
    HxBox3 box;
    for (const HxVec3 &p : points)
        box.extendBy(p);
    QCOMPARE(box.isEmpty(), empty);
    QTEST(box.getMin(), "min");
    QTEST(box.getMax(), "max");
    QTEST(box.getCenter(), "center");
    // Length of (max - min) is a radius that is never infinite or NaN.
    QVERIFY(std::isfinite((box.getMax() - box.getMin()).length()));
}

void TestMath::orientedBox()
{
    const HxBox3 local(HxVec3(0, -1, -1), HxVec3(10, 1, 1));
    const HxQuat rot(HxVec3::zAxis(), radians(-90)); // turns X to +Y
    // Scale comes first, then rotation, then translation. The local centre (5, 0, 0) is scaled to
    // (10, 0, 0), turned to (0, 10, 0) and moved to (5, 10, 0). Rotating first would apply the
    // factor 2 to another side.
    const HxOrientedBox3 box =
        HxOrientedBox3::fromBox(local, HxVec3(5, 0, 0), rot, HxMatrix3::diagonal(HxVec3(2, 1, 1)));
    QVERIFY(box.getCenter().equals(HxVec3(5, 10, 0), 1e-4f));
    QVERIFY(box.getAxis(0).equals(HxVec3(0, 1, 0), 1e-5f));
    // Half extents are in the box's own axes and include the scale: half of 10 times 2 is 10,
    // while the other two stay 1.
    QVERIFY(box.getHalfExtents().equals(HxVec3(10, 1, 1), 1e-5f));
    const QVector<HxVec3> corners = box.getCorners();
    QCOMPARE(corners.size(), 8);
    // Corner 0 comes from the local minimum (0, -1, -1), which turns to (1, 0, -1) and moves to
    // (6, 0, -1). Corner 7 comes from the maximum: (10, 1, 1) scales to (20, 1, 1), turns to (-1,
    // 20, 1) and ends at (4, 20, 1).
    QVERIFY(corners.at(0).equals(HxVec3(6, 0, -1), 1e-4f));
    QVERIFY(corners.at(7).equals(HxVec3(4, 20, 1), 1e-4f));
}

// These tests use plain value types, so no application object is created.
QTEST_APPLESS_MAIN(TestMath)
#include "tst_math.moc"
