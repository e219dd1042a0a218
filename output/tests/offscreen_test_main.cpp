#include <gtest/gtest.h>
#include <QGuiApplication>

// The main of the output layer's tests: fonts, images and PDFs need a GUI
// application, and the offscreen one needs no display.
int main(int argc, char** argv) {
    int qtArgc = 3;
    char name[] = "output_tests";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
