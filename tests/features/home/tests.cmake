tessaly_add_test(features_home_gui_tests GUI
  SOURCES
    # Tests of the desktop frame, its layout rule, dividers, shortcuts and focus order.
    home/desktop_frame_controller_test.cpp
    home/frame_rules_test.cpp
    home/settings_dashboard_menu_test.cpp
    home/veska_shortcuts_test.cpp
    home/frame_view_fixture.h
    home/frame_view_test.cpp
    home/focus_traversal_view_test.cpp
    home/chat_list_screen_view_test.cpp
    home/desktop_room_list_pane_view_test.cpp
    home/room_row_view_test.cpp
    home/room_list_fake_session.h
    home/room_list_rooms.h
    home/room_list_view_fixture.h
    home/fake_message_search.h
    home/room_tools_view_test.cpp
    # The views offscreen, with the app's QML modules.
    home/navigation_view_fixture.h
    home/veska_bottom_nav_view_test.cpp
    home/web_navigation_rail_view_test.cpp
    # Tests of the update prompt, the connection status banner and the in-app notification banner.
    home/overlays/app_update_prompt_decision_test.cpp
    home/overlays/app_update_prompt_view_test.cpp
    home/overlays/connection_status_banner_view_test.cpp
    home/overlays/crypto_store_loss_dialog_view_test.cpp
    home/overlays/in_app_notification_banner_view_test.cpp
    home/overlays/overlay_scene.h
    home/right_pane_view_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test app tessaly_test_qml tessaly_test_process
       tessaly_test_stub_http)

tessaly_add_test(features_home_tests
  SOURCES
    # Tests of the desktop room list pane, the mobile conversation list and their sort and filter controls.
    home/chat_list_screen_controller_test.cpp
    home/quick_room_filter_test.cpp
    home/room_list_entries_test.cpp
    home/room_list_fake_session.h
    home/room_list_model_test.cpp
    home/room_list_rooms.h
    home/room_row_texts_test.cpp
    # Tests of the room options menu, the message search results and the pending room shell.
    home/fake_message_search.h
    home/message_search_results_controller_test.cpp
    home/pending_room_shell_controller_test.cpp
    home/room_options_menu_controller_test.cpp
    # Tests of the navigation rail, the bottom navigation, the account switcher and the floating chat head.
    home/floating_chat_bubble_test.cpp
    home/navigation_badge_counts_test.cpp
    home/navigation_rules_test.cpp
    # Tests of the right detail pane: its rules and the shell's input changes,
    # its views over stand-in controllers, and the pane over the development
    # homeserver with a matrix-nio peer.
    home/right_pane_rules_test.cpp
    home/right_pane_shell_test.cpp
    # The member list's model: a change applied as the lines it touches.
    home/pane_member_list_model_test.cpp
    # The desktop pane's threads, pinned and search tabs: their texts, rows and
    # menu placement and the composer's keys and send.
    home/right_pane_threads_rules_test.cpp
    chat/thread_messages.h
    # The reply composer's keys, quote, picked picture and guards, signed out.
    home/right_pane_composer_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_home_gui_devserver_tests GUI
  SOURCES
    home/room_list_pane_devserver_test.cpp
    # A cold start of a signed-in account: the first rows are the list it settles on.
    home/room_list_cold_start_devserver_test.cpp
    # An invitation beside the room list as the desktop frame shows it, on the
    # devserver, with a matrix-nio peer who invites us.
    home/invitation_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
    # A matrix-nio peer's markup and web avatar in the room list, an open room and
    # the banners: drawn as text, nothing fetched from the peer's server.
    home/outside_text_devserver_test.cpp
    # The account switcher and the chat head over two accounts on the development homeserver.
    home/account_switcher_session_test.cpp
    home/navigation_view_fixture.h
    # The overlays of a signed-in session: the banner while its devserver is
    # stopped and started again, the prompt during a call.
    home/overlays/app_update_prompt_call_devserver_test.cpp
    home/overlays/connection_status_banner_devserver_test.cpp
    home/overlays/new_device_alert_devserver_test.cpp
    home/overlays/overlay_scene.h
    home/overlays/signed_in_overlay_fixture.h
    home/right_pane_devserver_test.cpp
    # The pane's threads, pinned and search tabs through its shell in a shown
    # window on the devserver, with a matrix-nio peer.
    home/right_pane_tabs_devserver_test.cpp
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_process Qt6::Test tessaly_test_nio_peer
       tessaly_test_stub_http tessaly_test_matrix_clients tessaly_features_home tessaly_features_chat
       tessaly_shared_widgets
  LABELS integration)
add_dependencies(features_home_gui_devserver_tests devserver)
target_compile_definitions(features_home_gui_devserver_tests PRIVATE
  TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")

tessaly_add_test(features_home_devserver_tests
  SOURCES
    home/room_tools_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver
       tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_devserver_tests devserver)

# The member section's steps, memory, sync and search over 2,001 members, run by hand.
add_executable(member_list_benchmark home/member_list_benchmark.cpp)
tessaly_target_defaults(member_list_benchmark)
target_link_libraries(member_list_benchmark PRIVATE app tessaly_features_home tessaly_test_qml)
set_target_properties(member_list_benchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
