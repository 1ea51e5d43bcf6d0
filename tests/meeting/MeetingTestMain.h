#pragma once

#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"

// main() of a test on meeting windows: the real application object with a
// program folder of its own and the English texts.
#define TALVO_MEETING_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir programDir;                                                                            \
        appDirPath = programDir.path() + QLatin1Char('/');                                                   \
        Application app(argc, argv);                                                                         \
        loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
