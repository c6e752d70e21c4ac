#pragma once

#include "bench/firstpaint.h"
#include "core/messageboxes.h"

#include <cstdio>

namespace orvedale::bench {

// Every message is printed and every question answered yes: nobody is at the screen.
class SilentMessages final : public MessageBoxes {
public:
    void showMessage(const QString& text, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return true; }
};

} // namespace orvedale::bench
