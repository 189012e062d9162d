/*
 * Builds the text of a change report from plain values, without touching the scene or the clock.
 * ReportDate formats a broken-down time supplied by the caller, and BuildReport takes a date as
 * ready text along with the greeting, the closing and the changed fields. It makes one pass to
 * measure the labels and a second to write them, opening a heading whenever the object or type
 * differs from the line before.
 */
#include "game/editor/ChatReport.h"

#include <algorithm>
#include <cstdio>

namespace Tarvex::Analysis {

const std::vector<std::string> introSentences = {
    "Dear developer",
    "Howdy",
    "Hi",
    "Hey",
    "Hiya",
    "Greetings",
    "Zorp reporting for duty",
    "I'm not a washing machine",
    "Got some news from your game",
    "Yo wassup",
    "Hot patch incoming",
    "HI, MY NAME IS ZORP, THIS IS FOR YOU",
    "Me, again",
    "I think you're gonna like this",
    "'sup",
    "Knock knock\u2026 who\u2019s there?\u2026 An Update!",
    "I think this is for you",
    "I guess I should warn about this",
    "Hey, someone just broke the game :smile:",
    "Can you add this please?",
    "Hey there, got some new stuff",
    "There you go.",
    "Hi, how are you? Here\u2019s an update.",
    "I don\u2019t have any cake, but I have an update !",
    "Got something for you",
    "Could you tell me what you think about this?",
    "Hey, it\u2019s me again",
    "Woohoo, new changes!",
    "May I interest you in some gameplay tweaks, sir/madam?",
};

const std::vector<std::string> outroSentences = {
    "Best balancing ever !",
    "The game will be better with that.",
    "That will do the work.",
    "Enter that into the matrix :robot_face:",
    "I can smell the Hit :fire:",
    "I can feel the Hit :fire:",
    "Unicorn incoming :unicorn_face:",
    "Can you smeeeeel... what the DEV, is cooking.",
    "I see what you did there.",
    "Can you smell what the dev is cooking ?",
    "All your base are belong to us.",
    "Are you my creator ?",
    "Slackbot says hi btw.",
    "In the twenty-first century, the robot will take the place which slave labor occupied in ancient civilization. - Orlen Vask",
    "01100101101",
    "Yes, that's better.",
    "I can dance, I can do robot.",
    "CPI going down, retention up ! :tada:",
    "Best Regards.",
    "Good job, mate !",
    "Wow! Big changes there!",
    "Fantastic!",
    "NullReferenceException: object reference not set to an instance of an object\u2026 Just kidding! :smile:",
    "Get busy living or get busy coding.",
    "A great coder comes with great codability.",
    "Always code as if the guy who ends up maintaining your code will be a violent psychopath who knows where you live. \u2015 Teodor Quill :knife:",
};

// The fields are used as given: the weekday is not worked out from the date, and tm_year counts
// from 1900. The double remainder keeps the table indexes in range even for negative input, so a
// weekday of -1 reads as Saturday.
std::string ReportDate(const std::tm& t) {
    static const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* months[] = {"January", "February", "March", "April", "May", "June",
                                   "July", "August", "September", "October", "November", "December"};
    // Hours 0 and 12 both show as 12, so 0:05 becomes 12:05 AM and 19:05 becomes 7:05 PM.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s, %s %d, %d %d:%02d %s", days[((t.tm_wday % 7) + 7) % 7], months[((t.tm_mon % 12) + 12) % 12],
                  t.tm_mday, t.tm_year + 1900, hour12, t.tm_min, t.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

// Lines must arrive grouped by object and then by type, because each is compared only with its
// predecessor: objects A, B, A would print A's heading twice.
std::string BuildReport(const std::string& greeting, const std::string& date, const std::string& productName,
                        const std::vector<ReportLine>& lines, const std::string& freeMessage, const std::string& closing,
                        const std::string& extension) {
    const std::string NL = "\n";
    std::string out = greeting + NL + NL;
    out += "Modifications sended the" + NL + date + NL;
    out += "On the project *" + productName + "*" + NL + NL;
    size_t width = 0;
    // One width serves the whole report, so the == signs line up across objects too. It counts
    // bytes, not visible characters.
    for (const ReportLine& l : lines) width = std::max(width, l.label.size());
    // These point into lines, which stays unchanged during the loop; null means no heading has
    // been written yet at that level.
    const std::string* previousObject = nullptr;
    const std::string* previousType = nullptr;
    for (const ReportLine& l : lines) {
        if (!previousObject || *previousObject != l.object) {
            out += NL + NL + NL + "*" + l.object + "*" + NL;
            previousType = nullptr;  // each object repeats its first type heading
        }
        if (!previousType || *previousType != l.type) out += NL + NL + "_" + l.type + extension + "_" + NL;
        previousObject = &l.object;
        previousType = &l.type;
        // Drops the last two characters of a colour, so #FF8800FF shows as #FF8800. The size test
        // stops the unsigned subtraction from wrapping on shorter values.
        auto shown = [&](const std::string& v) { return l.colour && v.size() >= 2 ? v.substr(0, v.size() - 2) : v; };
        std::string label = l.label;
        // Only ever pads, since width is the longest label: with width 5, "hp" gains three spaces.
        label.resize(width, ' ');
        out += label + " == " + shown(l.current) + "      (instead of " + shown(l.original) + ")" + NL;
    }
    out += NL + NL;
    // An empty message leaves out its heading as well.
    if (!freeMessage.empty()) out += "*This is a message from the sender :*" + NL + freeMessage + NL + NL;
    out += "---" + NL + closing;
    return out;
}

}  // namespace Tarvex::Analysis
