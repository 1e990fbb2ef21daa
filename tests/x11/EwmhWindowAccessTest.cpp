#include "platform/linux/EwmhWindowAccess.h"
#include "TestEnvironment.h"

class EwmhWindowAccessTest : public TamsoTest
{
};

TEST_F(EwmhWindowAccessTest, WindowManagerOfTheTestDisplayPublishesTheActiveWindow)
{
    EXPECT_TRUE(EwmhWindowAccess::isAvailable());
    EXPECT_TRUE(EwmhWindowAccess::isAvailable(qgetenv("DISPLAY")));
}

TEST_F(EwmhWindowAccessTest, NoDisplayMeansNoWindowAccess)
{
    EXPECT_FALSE(EwmhWindowAccess::isAvailable(":59999"));
}
