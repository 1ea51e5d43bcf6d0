#pragma once

#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"

// main() of a test on meeting windows: the real application object with a
// program folder of its own and the English texts; prepare runs after them
// (tests that count in unscaled pixels set scaleFactor there).
#define TALVO_MEETING_TEST_MAIN_PREPARED(TestClass, prepare)                                                 \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir programDir;                                                                            \
        appDirPath = programDir.path() + QLatin1Char('/');                                                   \
        Application app(argc, argv);                                                                         \
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));        \
        prepare;                                                                                             \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#define TALVO_MEETING_TEST_MAIN(TestClass) TALVO_MEETING_TEST_MAIN_PREPARED(TestClass, (void)0)
