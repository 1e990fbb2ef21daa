#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "platform/HostName.h"

using namespace Qt::StringLiterals;

TEST(HostNameTest, PrettyNameFromMachineInfo)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"a quoted name", "ICON_NAME=computer-laptop\nPRETTY_HOSTNAME=\"Anna's laptop\"\n", u"Anna's laptop"_s},
        {"a bare name", "PRETTY_HOSTNAME=Desk\n", u"Desk"_s},
        {"single quotes and letters beyond ASCII", "PRETTY_HOSTNAME='Büro – Mac'", u"Büro – Mac"_s},
        {"escaped quotes", R"(PRETTY_HOSTNAME="the \"big\" one")", u"the \"big\" one"_s},
        {"the last assignment wins", "PRETTY_HOSTNAME=old\nPRETTY_HOSTNAME=new\n", u"new"_s},
        {"no pretty name", "CHASSIS=laptop\n", std::nullopt},
        {"an empty pretty name", "PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        {"a name whose quote never ends", "PRETTY_HOSTNAME=\"Desk\n", std::nullopt},
        {"a commented-out name", "# PRETTY_HOSTNAME=Desk\n", std::nullopt},
        {"control characters are dropped", "PRETTY_HOSTNAME=\"Desk\x1b[31m\"\n", u"Desk[31m"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostName::prettyHostName(c.file), c.expected);
    }
}
