#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstring>

#ifdef TAMSO_TEST_SUBPROGRAM
// A helper process of the program's own tests: the program started again with the option
// TAMSO_TEST_SUBPROGRAM first, so that the desktop grants the helper what it grants the tests.
int runTestSubprogram(int argc, char **argv);
#endif

// Every test program runs with a QApplication. Unit tests draw on the offscreen platform; a program
// built with TAMSO_TEST_QPA="xcb" talks to the real X server that the test script started.
int main(int argc, char **argv)
{
#ifdef TAMSO_TEST_SUBPROGRAM
    if (argc > 1 && std::strcmp(argv[1], TAMSO_TEST_SUBPROGRAM) == 0)
        return runTestSubprogram(argc, argv);
#endif
#ifdef TAMSO_TEST_QPA
    qputenv("QT_QPA_PLATFORM", TAMSO_TEST_QPA);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
