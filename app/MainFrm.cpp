#include "app/MainFrm.h"

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Velmora"));
    resize(1024, 700);
}

TMainForm::~TMainForm() = default;
