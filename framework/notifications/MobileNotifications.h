#pragma once
// The reminder scheduler: one scene-wide component that survives scene loads. On its first frame
// it reports an app opened from a notification, cancels whatever the app scheduled before,
// registers the default channel and schedules one reminder for the next suitable noon, with one
// of seven title and text pairs drawn at random.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/core/SceneSingleton.h"
#include "sdk/notifications/LocalNotifications.h"

#include <array>
#include <functional>
#include <string_view>

namespace bp {

class MobileNotifications : public SceneSingleton<MobileNotifications> {
public:
    struct Message {
        std::string_view Title, Text;
    };

    // Scene value: how an app opened from a notification is reported (the analytics front's
    // "push:enter" design event).
    std::function<void()> OnOpenedFromNotification;

    // Tomorrow at 12:00:00 when that is at least a whole day away, else the day after tomorrow.
    static engine::DateTime NextFireTime(const engine::DateTime& now);
    static const std::array<Message, 7>& Messages();
    static sdk::NotificationChannel DefaultChannel();

protected:
    void Start() override;
};

} // namespace bp
