#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Every test program runs with a QApplication. Unit tests draw on the offscreen platform; a program
// built with TAMSO_TEST_QPA="xcb" talks to the real X server that the test script started.
int main(int argc, char **argv)
{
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
