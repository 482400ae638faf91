#pragma once
// Command lines in the Windows form the programs build ("\"/opt/Kivo/Bin/MpegPack\" \"/a b/x.avi\" 123"),
// split into an argument vector. No shell ever sees them.
#include <string>
#include <vector>

namespace platform {

// Splits a command line by the rules of the Windows C runtime:
//  - Arguments are separated by runs of blanks and tabs; leading and trailing
//    blanks give nothing.
//  - A double quote starts or ends a quoted stretch, in which blanks belong to
//    the argument; the quote itself is dropped. Quoted stretches and plain text
//    join into one argument: ab"c d"e is the single argument "abc de".
//  - "" inside a quoted stretch is one literal quote, and the stretch goes on.
//  - A run of backslashes followed by a quote: 2n backslashes give n
//    backslashes and the quote starts or ends a quoted part; 2n+1 give n
//    backslashes and a literal quote. Backslashes not before a quote are kept
//    as they are, so a/b\c stays a/b\c.
//  - "" alone gives an empty argument; an unterminated quoted part runs to the
//    end of the line.
// Every argument, the first (the program) included, follows the same rules.
// Pure; never fails.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

}  // namespace platform
