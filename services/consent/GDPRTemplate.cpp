/*
 * Supplies the rows of the consent text table, pairing each key with its rich text. Most texts are
 * literals, while "@1017" and "@1024" are assembled from addresses by Link and PartnerLinks. The
 * keys are a contract with the readers: Gdpr::Show uses the name of a scene node as the key, and
 * other classes ask for single keys by literal. Renaming a key here therefore leaves its reader
 * without a text.
 */
#include "services/consent/GDPRTemplate.h"

namespace {

// The address goes in twice, as the tag's value and as the visible text. The quotes around the
// value are the ones LinkedAddresses in the link check takes off again.
std::string Link(const std::string& address) { return "<link=\"" + address + "\">" + address + "</link>"; }

// Puts one link on each line, in array order. The break is added before each link but the first,
// so the text ends without one and Gdpr::Show can add its own before appending "@1025".
std::string PartnerLinks() {
    static const char* const kAddresses[] = {
        "https://www.applovin.com/privacy",
        "https://www.facebook.com/about/privacy",
        "https://www.fyber.com/privacy-policy",
        "https://policies.google.com/privacy",
        "https://www.inmobi.com/privacy-policy",
        "https://developers.ironsrc.com/ironsource-mobile/air/ironsource-mobile-privacy-policy",
        "https://www.mintegral.com/en/privacy",
        "https://www.mopub.com/legal/privacy",
        "https://legal.my.com/us/mytarget/privacy",
        "https://www.smaato.com/privacy",
        "https://www.tiktok.com/legal/privacy-policy",
        "https://unity3d.com/legal/privacy-policy",
        "https://vungle.com/privacy",
        "https://www.adjust.com/terms/privacy-policy",
        "https://firebase.google.com/support/privacy",
        "https://www.marrowvale.example/privacy",
    };
    std::string text;
    for (const char* address : kAddresses) {
        if (!text.empty()) text += "\n";
        text += Link(address);
    }
    return text;
}

}  // namespace

void GDPRTemplate::BuildRows(std::vector<GDPRTemplate>& rows) {
    // A non-breaking space, written as an escape because in the source it would look like an
    // ordinary one. Being a std::string, it also lets the literals around it be joined with +.
    const std::string nbsp = "\u00a0";
    const std::pair<const char*, std::string> texts[] = {
        {"@1001", "Make <color=#ff5590>Marrow Vale</color> better and keep it free!"},
        {"@1002",
         "Hi! We hope you’re excited to play Marrow Vale. Before you get started, we want to let you know that upon getting your "
         "consent, we’re going to improve our game with your data. Specifically, we will be using your data to optimize the "
         "gameplay mechanics, performance, and relevant advertising. "},
        {"@1003", "Awesome! I support that!"},
        {"@1004", "Manage Data Settings"},
        {"@1005", "How your data makes <color=#ff5590>Marrow Vale</color> better!"},
        {"@1006", "Thanks for learning more." + nbsp + " Here’s what sharing your data will help us do:"},
        {"@1007",
         "●Figure out which level(s) people can’t pass which can cause them to quit the application and then optimize those bad "
         "experiences out of the game." +
             nbsp},
        {"@1008", "●Allow us to fix bugs and problems that occur on people’s devices with ease"},
        {"@1009", "●Deliver more relevant advertisements"},
        {"@1010", "Next"},
        {"@1011", "Here are the controls below to adjust which data we can utilize:"},
        {"@1012", "Analytics & Support"},
        {"@1013", "Adjust and Tamrack"},
        {"@1014", "Advertising"},
        {"@1015", "AppLovin and AdMob"},
        {"@1016", "Here are the links to our partners' privacy policies:"},
        {"@1017", PartnerLinks()},
        {"@1018", "Accept"},
        {"@1019", "Back"},
        {"@1020",
         "If you don't give us consent to use your data, you will be making our ability to support the application harder. We may "
         "not be able to discover what's causing issues within the game, and will even need to show more ads since our ad "
         "partners are paying us less."},
        {"@1021", "Let me fix my settings"},
        {"@1022", "I understand"},
        {"@1023", "You are limiting our ability to maintain the game. If you want to fix this issue, please tap here."},
        {"@1024", Link("https://privacy.qq.com/policy/tencent-privacypolicy")},
        {"@1025", ""},
    };
    // The pairs are const, so key and text are copied into the row; only the finished row is
    // moved. Rows are appended in the order written above, and whatever the vector already holds
    // stays in place.
    for (const auto& [key, text] : texts) {
        GDPRTemplate row;
        row.key = key;
        row.text = text;
        rows.push_back(std::move(row));
    }
}
