#include "TestEnvironment.h"

#include "platform/UserDefaults.h"
#include "TamsoMac/Core/IdleDetector.h"

class IdleDetectorTest : public TamsoTest
{
};

TEST_F(IdleDetectorTest, ThresholdFromTheSetting)
{
    struct Case
    {
        const char *name;
        QVariant stored;
        double threshold;
    };
    const Case cases[] = {
        {"no setting gives three minutes", QVariant(), 180.0},
        {"zero gives one minute", QVariant::fromValue(qint64(0)), 60.0},
        {"a negative number gives one minute", QVariant::fromValue(qint64(-4)), 60.0},
        {"five gives five minutes", QVariant::fromValue(qint64(5)), 300.0},
        {"a fraction is not a whole number", QVariant(2.5), 180.0},
        {"a text is not a number", QVariant(QStringLiteral("5")), 180.0},
    };
    IdleDetector detector;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->set(IdleDetector::thresholdKey, c.stored);
        EXPECT_EQ(detector.idleThreshold(), c.threshold);
    }
}
