#pragma once

#include <QMainWindow>

/// The program's main window. Owns the application settings and the tree
/// store for the whole run; the tree manager and the tree view live inside it.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;
};
