// The stored inbox mails on arbitrary text: no mail has negative coins, a claim flag is 0 or 1,
// and what is saved back reads as the same mails.

#include "scenes/LayerInbox.h"

#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<MailRecord> mails = LayerInbox::parseMails(text);
    check(mails.size() <= text.size() / 7 + 1);
    for (const MailRecord& mail : mails) {
        check(mail.coins >= 0 && (mail.claimed == 0 || mail.claimed == 1));
    }
    check(LayerInbox::parseMails(LayerInbox::formatMails(mails)) == mails);
    return 0;
}
