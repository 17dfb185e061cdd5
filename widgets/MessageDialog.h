#pragma once

#include <QString>

class QWidget;

// The program's message boxes: title "Velmora", buttons captioned from the
// current language table ("OK", "Yes", "No").
// Each runs modally and returns when the user has closed it; `objectName`
// names the box so that a caller (or a test) can tell the boxes apart.

/// An error with one "OK" button; object name "ErrorDialog".
void ShowErrorDialog(const QString& message, QWidget* parent = nullptr);

/// A notice with one "OK" button.
void ShowMessageDialog(const QString& message, QWidget* parent, const QString& objectName);

/// A Yes/No question with "No" the default button; true for "Yes".
bool ConfirmDialog(const QString& question, QWidget* parent, const QString& objectName = QStringLiteral("ConfirmDialog"));
