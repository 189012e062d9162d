// The text of the modification report, in the chat service's light markup: a greeting, the
// date, the project, then per object (bold) and component type (italic) one aligned line per
// changed field with its new and its original value, the tester's own message and a closing.
#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace Tarvex::Analysis {

struct ReportLine {
    std::string object;     // the component's object
    std::string type;       // the component's type
    std::string label;      // the field
    std::string current;    // its value now
    std::string original;   // its value when the list was built
    bool colour = false;    // "#RRGGBBAA" values, shown without their alpha digits
};

extern const std::vector<std::string> introSentences;
extern const std::vector<std::string> outroSentences;

// "Thursday, December 24, 2026 7:05 PM": the full date and short time of the report.
std::string ReportDate(const std::tm& local);
std::string BuildReport(const std::string& greeting, const std::string& date, const std::string& productName,
                        const std::vector<ReportLine>& lines, const std::string& freeMessage, const std::string& closing,
                        const std::string& extension);

}  // namespace Tarvex::Analysis
