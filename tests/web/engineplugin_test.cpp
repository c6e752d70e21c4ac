// The browser engine as the program loads it: from its plugin beside the program, at the first
// use; without the plugin a browser-mode read fails with what to install.
#include "gui/desktop/webengineloader.h"

#include "core/runtimeerror.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

TEST(EnginePlugin, IsLoadedAtItsFirstUseAndReadsAPage) {
    HttpTestServer server;
    server.page(s("/page"), "<p>read by the plugin's engine</p>");
    WebEngineLoader loader(s(PROGRAM_FOLDER));
    WebEngine* engine = loader.engine();
    ASSERT_NE(engine, nullptr) << loader.problem().toStdString();
    EXPECT_EQ(loader.engine(), engine); // one engine for the program's life
    EXPECT_EQ(engine->read(server.url(s("/page")), {}, {}).text, s("read by the plugin's engine"));
}

TEST(EnginePlugin, WithoutItABrowserReadSaysWhatToInstall) {
    QTemporaryDir empty;
    WebEngineLoader loader(empty.path());
    EXPECT_EQ(loader.engine(), nullptr);
    LoadedBrowserReader reader([&loader] { return loader.engine(); },
                               [&loader] { return loader.problem(); });
    const QString reason = runtimeErrorOf([&] { reader.read(s("https://shop.test/"), {}, {}); });
    EXPECT_TRUE(reason.startsWith(s("https://shop.test/ could not be read: the browser engine "
                                    "could not be loaded (")))
        << reason.toStdString();
    EXPECT_TRUE(reason.contains(s("install the packages libqt6webenginecore6 and "
                                  "libqt6webenginewidgets6, or read the page in Simple Scan")));
}
