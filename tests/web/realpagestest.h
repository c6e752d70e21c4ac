#pragma once

#include "core/monitor/changetester.h"
#include "core/monitor/pageretrieval.h"
#include "core/monitor/simplescanfetcher.h"
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"

#include "tests/support/httptestserver.h"
#include "tests/window/windowfixture.h"

namespace orvedale::testing {

// The window with the real parts of a check: pages served on 127.0.0.1, read by the browser
// engine or raw, normalised and tested.
class RealPagesTest : public WindowTest {
protected:
    HttpTestServer server;
    BrowserControl browser;
    BrowserFetcher browserFetcher{browser};
    SimpleScanFetcher simpleScan{{5000}};
    PageRetrieval retrieval{browserFetcher, simpleScan};
    ChangeTester tester;
};

} // namespace orvedale::testing
