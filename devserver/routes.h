#pragma once

#include "devserver/router.h"
#include "devserver/server_state.h"

namespace tessaly::devserver {

void addMetaRoutes(Router& router, ServerState& state);
void addAuthRoutes(Router& router, ServerState& state);
void addDeviceRoutes(Router& router, ServerState& state);
void addRoomRoutes(Router& router, ServerState& state);
// Event reports, with a record a test reads at /_devserver/reports/v1/reports.
void addReportRoutes(Router& router, ServerState& state);
void addSyncRoutes(Router& router, ServerState& state);
void addHistoryRoutes(Router& router, ServerState& state);
void addEphemeralRoutes(Router& router, ServerState& state);
void addProfileRoutes(Router& router, ServerState& state);
void addMediaRoutes(Router& router, ServerState& state);
void addPushRoutes(Router& router, ServerState& state);
void addAccountRoutes(Router& router, ServerState& state);
// Before addAccountRoutes: it takes the token-less account/password requests.
void addPasswordResetRoutes(Router& router, ServerState& state);
void addKeyRoutes(Router& router, ServerState& state);
void addCrossSigningRoutes(Router& router, ServerState& state);
void addKeyBackupRoutes(Router& router, ServerState& state);
void addToDeviceRoutes(Router& router, ServerState& state);
// After addProfileRoutes: it takes the profile fields that those leave.
void addPeopleRoutes(Router& router, ServerState& state);
void addSlidingSyncRoutes(Router& router, ServerState& state);
// The public room directory: rooms created with visibility public.
void addDirectoryRoutes(Router& router, ServerState& state);

// Largest media upload accepted, in bytes.
qint64 mediaUploadLimit();

} // namespace tessaly::devserver
