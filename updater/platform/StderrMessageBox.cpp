/*
 * Prints notices to standard error and reads the retry answer from standard input, asking again
 * until a line begins with r or c in either case.
 */
#include "StderrMessageBox.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace updater {

void StderrMessageBox::showError(const std::string& title, const std::string& text)
{
    std::cerr << title << '\n' << text << std::endl;
}

BoxAnswer StderrMessageBox::askRetryCancel(const std::string& title, const std::string& text)
{
    showError(title, text);
    if (!isatty(STDIN_FILENO))
        return BoxAnswer::Cancel;
    for (;;) {
        std::cerr << "[R]etry or [C]ancel? " << std::flush;
        std::string line;
        // End of input counts as Cancel; getline() would go on failing and the loop would never
        // end.
        if (!std::getline(std::cin, line))
            return BoxAnswer::Cancel;
        // Only the first character counts, so "retry" is accepted, while an empty line or "x"
        // brings the question back.
        if (!line.empty() && (line[0] == 'r' || line[0] == 'R'))
            return BoxAnswer::Retry;
        if (!line.empty() && (line[0] == 'c' || line[0] == 'C'))
            return BoxAnswer::Cancel;
    }
}

} // namespace updater
