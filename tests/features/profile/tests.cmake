tessaly_add_test(features_profile_tests
  SOURCES
    # The contact records both profile screens resolve, and the corporate
    # names and multi-valued fields they are read from.
    profile/contact_information_test.cpp
    # The own account's technical rows and their fallbacks.
    profile/matrix_account_rows_test.cpp
    # The own profile's fallback name, extended overlay, chips and logout question.
    profile/own_profile_view_test.cpp
    # The own QR code's contact card and Matrix link.
    profile/qr_profile_payload_test.cpp
    # The wall's id matching, friends, shared groups and covers.
    profile/wall_rules_test.cpp
    # The wall's bio, status and profile summary texts and their parsing.
    profile/wall_ai_texts_test.cpp
  LIBS tessaly_features_profile)

tessaly_add_test(features_profile_gui_tests GUI
  SOURCES
    # The activity status screen offscreen over a status held by hand.
    profile/activity_status_screen_view_test.cpp
    profile/activity_status_scene.h
    profile/fake_activity_status_source.h
    # The own profile's contact summary card over a loaded map.
    profile/contact_summary_card_view_test.cpp
    # The own account's server card and sheet over a loaded map.
    profile/matrix_server_card_view_test.cpp
    # The own profile's three modes, copy, ways out and logout over a session held by hand.
    profile/own_profile_screen_view_test.cpp
    profile/fake_own_profile_source.h
    # The own QR code screen over a session held by hand.
    profile/qr_code_profile_screen_view_test.cpp
    profile/fake_qr_profile_session.h
    # The social profile wall at 899 and 900 px over a feed state held by hand.
    profile/social_profile_scene.h
    profile/social_profile_screen_view_test.cpp
    # The wall's first position and its options menu at three window widths.
    profile/social_profile_frame_view_test.cpp
    # The wall's actions over a stand-in wall and services answered by hand.
    profile/wall_actions_view_test.cpp
    profile/wall_actions_scene.h
    profile/fake_wall_actions_backend.h
  LIBS app tessaly_features_profile tessaly_test_qml tessaly_test_process tessaly_test_stub_http Qt6::Test)

tessaly_add_test(features_profile_gui_devserver_tests GUI
  SOURCES
    # The activity status saved at the devserver and read back by matrix-nio,
    # and both failures once the server is stopped.
    profile/activity_status_devserver_test.cpp
    profile/activity_status_scene.h
    # The own profile's load over the devserver: profile, member avatar, the
    # server's fields over the social ones, and the accounts vault.
    profile/own_profile_devserver_test.cpp
    profile/signed_in_devserver.h
    # The wall's actions toward a matrix-nio colleague: follow, diary sharing,
    # the direct chat, block, the avatar and the cover uploaded and cut off.
    profile/wall_actions_devserver_test.cpp
    profile/wall_actions_scene.h
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_profile tessaly_test_qml tessaly_test_process tessaly_test_nio_peer Qt6::Test
       tessaly_test_homeserver tessaly_test_matrix_clients tessaly_core_rooms
  LABELS integration)
add_dependencies(features_profile_gui_devserver_tests devserver)
target_compile_definitions(features_profile_gui_devserver_tests PRIVATE
  TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")

tessaly_add_test(features_profile_wall_devserver_tests
  SOURCES
    # The wall's loading, its legacy texts and their migration, and the
    # shared groups, over the social service on the devserver.
    profile/social_profile_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_profile tessaly_test_homeserver tessaly_test_process tessaly_test_matrix_clients
       tessaly_test_nio_peer Qt6::Test
  LABELS integration)
add_dependencies(features_profile_wall_devserver_tests devserver)
# The wall's bio and status editors and AI assists offscreen over a fake
# wall, the AI answering from the stand-in provider on loopback.
tessaly_add_test(features_profile_wall_ai_gui_tests GUI
  SOURCES
    profile/wall_ai_scene.h
    profile/wall_ai_view_test.cpp
  LIBS app tessaly_features_profile tessaly_test_qml tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_profile_wall_gui_devserver_tests GUI
  SOURCES
    # The wall offscreen, signed in to the devserver: the own post, a
    # colleague's profile and avatar from the homeserver.
    profile/social_profile_wall_devserver_test.cpp
    chat/qml_scene_fixture.h
    ../core/social/social_devserver_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_features_profile tessaly_test_qml tessaly_test_homeserver tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer Qt6::Test
  LABELS integration)
add_dependencies(features_profile_wall_gui_devserver_tests devserver)
