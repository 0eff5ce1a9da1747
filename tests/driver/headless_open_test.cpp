#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/headless_control.h"

// A headless run never launches another program: each request is printed and
// answered from the script's queue, ok when nothing is queued.
TEST(HeadlessOpen, RequestsArePrintedAndAnsweredInOrder) {
    headlessReset(320, 200, 1.0 / 60.0);
    std::ostringstream out;
    headlessSetOutput(&out);
    headlessQueueOpenAnswer(false);
    headlessQueueOpenAnswer(true);
    EXPECT_FALSE(platformOpenWithDefaultApp("/p/Files/scripts/A.cpp"));
    EXPECT_TRUE(platformOpenWithDefaultApp("/p/Files/b.txt"));
    EXPECT_TRUE(platformOpenWithDefaultApp("/p/c.png"));
    headlessSetOutput(nullptr);
    EXPECT_EQ(out.str(),
              "open: /p/Files/scripts/A.cpp\nopen: /p/Files/b.txt\nopen: /p/c.png\n"
              "warning: no queued answer for open request\n");
}
