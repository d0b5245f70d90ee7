/*
 * Provides two WorkRunners. One runs the work on a new QThread and sends done back to the context
 * object's thread when that thread finishes. The other runs both steps at once, in order.
 */
#include "kit/background_work.h"

#include <QPointer>
#include <QThread>

namespace zephron::kit {

WorkRunner OffWindowThread(QObject* context) {
    QPointer<QObject> receiver(context);
    return [receiver](std::function<void()> work, std::function<void()> done) {
        // If the context is already gone at call time, neither the work nor done runs.
        if (!receiver)
            return;
        QThread* thread = QThread::create(std::move(work));
        // The connection is tied to the receiver, so done is dropped if the receiver is destroyed
        // before the thread ends. The thread then deletes itself through deleteLater.
        QObject::connect(thread, &QThread::finished, receiver, [done = std::move(done)] { done(); });
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    };
}

WorkRunner AtOnce() {
    return [](std::function<void()> work, std::function<void()> done) {
        work();
        done();
    };
}

}  // namespace zephron::kit
