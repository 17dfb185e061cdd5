#include <QApplication>

#include <gmock/gmock.h>

// Every test program runs with a Qt application object (offscreen unless a
// platform is chosen), so pictures, fonts and widgets work as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
