#include "threads/BackgroundJobs.h"

#include <QThread>

TBackgroundJobs::TBackgroundJobs(QObject* parent)
    : QObject(parent)
{
}

TBackgroundJobs::~TBackgroundJobs()
{
    // Each thread joins as it goes; a finishing part it posts meanwhile is
    // dropped with this object's posted events.
    FThreads.clear();
}

void TBackgroundJobs::Start(std::function<std::function<void()>()> work, std::function<void(const QString&)> failed)
{
    const quint64 id = ++FNextId;
    FThreads.emplace(id, std::jthread([this, id, work = std::move(work), failed = std::move(failed)] {
        std::function<void()> finish;
        try {
            finish = work();
        } catch (const std::exception& e) {
            finish = [failed, message = QString::fromUtf8(e.what())] {
                if (failed)
                    failed(message);
            };
        } catch (...) {
            finish = [failed] {
                if (failed)
                    failed(QStringLiteral("Unknown error"));
            };
        }
        QMetaObject::invokeMethod(this, [this, id, finish = std::move(finish)] { Finish(id, finish); },
                                  Qt::QueuedConnection);
    }));
}

void TBackgroundJobs::Finish(quint64 id, const std::function<void()>& finish)
{
    // The thread has nothing left to do but return; joining it is short.
    FThreads.erase(id);
    if (finish)
        finish();
}
