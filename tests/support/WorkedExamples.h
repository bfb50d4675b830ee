#pragma once
// Worked examples that several end-to-end scripts start from.

#include <QString>

// The traverse adjustment's example with five stations, typed and computed.
inline QString TraverseExampleScript()
{
    return QString::fromUtf8(R"(open TraverseAdjustmentWindow
set 3 2 1000
set 3 3 1000
set 4 2 1200
set 4 3 1150
set 5 2 1350
set 5 3 2150
set 6 2 1500
set 6 3 2300
set 8 2 221°49′22.6″
set 9 2 206°57′2.8″
set 10 2 138°43′8.3″
set 11 2 194°19′54.9″
set 12 2 146°18′41.8″
set 9 3 254.961
set 10 3 259.635
set 11 3 277.338
set 12 3 254.991
click 点此计算
)");
}
