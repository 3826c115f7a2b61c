#pragma once

#include "platform/autovalue.h"
#include "platform/registration.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AutoObject;

// The running objects and the object classes of the desktop, by ProgID (any case). A CAD
// registers its application object as running and a class that creates (or hands out) it;
// the program looks them up.
class ActiveObjects
{
public:
    using Factory = std::function<std::shared_ptr<AutoObject>()>;

    static ActiveObjects& instance();

    // While the registration lives, getActiveObject(progId) answers with the object. With
    // several objects under one ProgID the one registered first answers.
    [[nodiscard]] Registration registerActiveObject(const QString& progId,
                                                    std::shared_ptr<AutoObject> object);
    // While the registration lives, createObject(progId) answers with what the factory makes.
    [[nodiscard]] Registration registerClass(const QString& progId, Factory factory);

    // Raise AutomationError (Failed) when nothing answers for the ProgID.
    AutoValue getActiveObject(const QString& progId) const;
    AutoValue createObject(const QString& progId) const;

private:
    ActiveObjects() = default;

    template <class T>
    struct Entry
    {
        quint64 id;
        QString progId;
        T value;
    };

    quint64 m_next = 0;
    std::vector<Entry<std::shared_ptr<AutoObject>>> m_running;
    std::vector<Entry<Factory>> m_classes;
};

} // namespace platform
