#pragma once

#include <memory>

#include "CloudTestFixture.h"
#include "SocialFixture.h"
#include "TamsoMac/Core/MacAccountManager.h"

// A social page against the test backend: the fixture's account linked and mirrored as the app
// does it, and a window for the page with room for its sheets.
class SocialPageTest : public CloudTest
{
protected:
    static inline const QString uid = QStringLiteral("u1");

    void TearDown() override
    {
        window.reset();
        CloudTest::TearDown();
    }

    // Seeds the social fixture for the user, signs in and waits until the account is linked and mirrored.
    void linkFixtureAccount()
    {
        SocialFixture::seed(backend, uid, clock().now());
        MacAccountManager *account = MacAccountManager::shared();
        signIn(uid);
        ASSERT_TRUE(waitFor([&] { return account->linkedUid() == uid && account->mirror().has_value(); }));
    }

    // Shows the page in a window of 900 × 700, the page owned by the window.
    template<typename Page> Page *show(Page *page)
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        page->setParent(window.get());
        page->resize(window->size());
        window->show();
        return page;
    }

    std::unique_ptr<QWidget> window;
};
