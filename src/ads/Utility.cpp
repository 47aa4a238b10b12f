/*
 * Joins tag and info into one prefixed line and writes it to the error log.
 */
#include "ads/Utility.h"

#include <string>

#include "platform/log.h"

namespace Utility {
void Log(std::string_view tag, std::string_view info) {
    std::string line = "[IADS]";
    line += tag;
    line += ' ';
    line += info;
    zel::log::error(line);
}
}  // namespace Utility
