#pragma once

#include "alerts/alertservices.h"

namespace orvedale {

// Stand-in until e-mail arrives.
class PendingEmail final : public EmailSender {
public:
    void sendEmail() override {}
};

} // namespace orvedale
