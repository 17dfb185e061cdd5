#pragma once

#include <QWidget>

class QVariantAnimation;

/// A small running activity indicator (a turning arc); it turns only while shown.
class TActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit TActivityIndicator(QWidget* parent);
    QSize sizeHint() const override { return {40, 40}; }
    bool Running() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QVariantAnimation* FSpin;
};
