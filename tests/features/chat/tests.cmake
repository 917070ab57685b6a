tessaly_add_test(features_chat_tests
  SOURCES
    # Thread summaries, projections, reply notices, open threads and grouping.
    chat/thread_messages.h
    chat/thread_projection_test.cpp
    chat/thread_reply_notice_test.cpp
    chat/thread_summary_test.cpp
    # Thread read markers, threaded receipts and the thread's pending media.
    chat/fake_thread_summaries.h
    chat/thread_read_markers_test.cpp
    chat/thread_pending_media_test.cpp
    # The thread screens' rules: merged replies, their rows, times, the thread
    # list's rows and empty states, and the summary bar's line.
    chat/thread_screens_rules_test.cpp
    # The composer's draft sessions, the quick room filters and the input policies.
    chat/chat_input_policies_test.cpp
    chat/composer_draft_session_test.cpp
    # The composer's editing rules, its footer views, and sending and typing on the devserver.
    chat/composer_editing_test.cpp
    # The room screen's rows, their model, the row frame and the invitation texts.
    chat/timeline_rows_test.cpp
    # The room screen's hidden messages and the personal cloud room's chips.
    chat/room_screen_filters_test.cpp
    # The room screen's shortcuts and the rule of the message they edit.
    chat/room_screen_life_test.cpp
    # The room header's rules, its views over stand-in controllers and its
    # controllers over the development homeserver with a matrix-nio peer.
    chat/room_header_test.cpp
    chat/room_member_list_model_test.cpp
    # The bubble content's rules: kinds, cards, reactions, quotes and colours.
    chat/bubble_content_test.cpp
    # What a user does to one message: the pure rules and stores, and the
    # operations, menus and dialogs over the devserver with a matrix-nio peer.
    chat/message_action_rules_test.cpp
    chat/message_actions_without_service_test.cpp
    # The poll and task rules: the dialog's draft, the card's taps, button and counts.
    chat/poll_rules_test.cpp
    # The task dialog's dates as a table with an injected clock, the task built,
    # the AI's answer read, and the dashboard's tabs, chips and search.
    chat/task_rules_test.cpp
    # The room tools: their pure rules, their controllers over the devserver with
    # matrix-nio peers, and their views.
    chat/room_tools_rules_test.cpp
    # The chat's AI client over the AI subsystem's, against the stand-in provider.
    chat/core_direct_ai_client_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_chat_devserver_tests
  SOURCES
    # The thread providers over the room service on the development homeserver,
    # with a stand-in for this device's thread state and with the real one.
    chat/device_thread_state_devserver_test.cpp
    chat/thread_peer_fixture.h
    chat/thread_providers_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
    # The marking with the signed-in room service against the development homeserver.
    chat/fake_thread_summaries.h
    chat/thread_read_devserver_test.cpp
    # Draft sessions bound over a signed-in session on the development homeserver.
    chat/bind_composer_draft_devserver_test.cpp
    chat/composer_devserver_test.cpp
    # Texts sent from the composer while the server holds the answer, across room changes and a restart.
    chat/composer_sends_devserver_test.cpp
    chat/fake_ai_client.h
    chat/media_ai_flow_devserver_test.cpp
    # The room summary kept in the user's summary history.
    chat/room_summary_history_devserver_test.cpp
    chat/room_media_repository_devserver_test.cpp
    # The controller over the development homeserver with a matrix-nio peer.
    chat/chat_detail_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/attachment_devserver_test.cpp
    chat/attachment_files.h
    ../core/rooms/encrypted_peer_room.h
    # Polls made, voted and closed on the devserver with a matrix-nio peer.
    chat/polls_devserver_test.cpp
    # Tasks made, completed, annotated and shown on the dashboard on the
    # devserver with a matrix-nio peer.
    chat/tasks_devserver_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_process
       tessaly_platform_http tessaly_test_nio_peer Qt6::Test tessaly_test_matrix_clients
  LABELS integration)
add_dependencies(features_chat_devserver_tests devserver)

tessaly_add_test(features_chat_gui_devserver_tests GUI
  SOURCES
    # The thread view, list and summary bar on the devserver with a matrix-nio
    # peer, and the thread view over it in a shown window.
    chat/thread_screens_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
    # The room screen editing our message in an encrypted room beside a matrix-nio peer.
    chat/edit_screen_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
    chat/room_header_devserver_test.cpp
    # A matrix-nio peer's encrypted picture drawn decrypted on the room screen.
    chat/media_bubbles_devserver_test.cpp
    # What a message shows of its sender's trust: a peer's own device, a device
    # the server made up, another member's key, a message that came unencrypted,
    # a device its owner's identity does not sign, a device listed only after its
    # message was shown, the peer's room we join, a clear room, and an edit under
    # a key the server put in our backup; the same events as the matrix-js-sdk
    # peer shields them.
    chat/authenticity_devserver_test.cpp
    chat/message_actions_devserver_test.cpp
    chat/prototype_screens_devserver_test.cpp
    # The viewers over an encrypted room into which a matrix-nio peer sent a
    # picture and a film.
    chat/media_viewer_devserver_test.cpp
    ../support/file_url_recorder.h
    chat/media_viewer_test_support.h
    chat/fake_ai_client.h
    chat/fake_voice_recorder.h
    chat/voice_devserver_test.cpp
    chat/room_tools_devserver_test.cpp
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
       tessaly_test_matrix_clients tessaly_features_chat tessaly_shared_widgets tessaly_plugins
       QCoro6::Network Qt6::Multimedia tessaly_features_home tessaly_test_ai_stand_in
  LABELS integration)
add_dependencies(features_chat_gui_devserver_tests devserver)
target_compile_definitions(features_chat_gui_devserver_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm"
  VOICE_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/voice")

tessaly_add_test(features_chat_gui_tests GUI
  SOURCES
    # The thread list, the thread view and the reply composer of the thread view
    # and of the desktop pane in a shown window.
    chat/attachment_files.h
    chat/qml_scene_fixture.h
    chat/scripted_file_selector.h
    chat/thread_reply_composer_view_test.cpp
    chat/thread_screens_view_test.cpp
    chat/composer_footer_view_test.cpp
    # tessaly_add_test(...) targets of media AI and the room media repository.
    # Images are decoded and encoded, hence the GUI application.
    chat/fake_ai_client.h
    chat/media_ai_consent_test.cpp
    chat/media_ai_service_test.cpp
    chat/room_media_repository_test.cpp
    chat/media_ai_sheets_view_test.cpp
    chat/chat_detail_screen_view_test.cpp
    # The room screen's attachments, contact cards, AI tools and their views.
    chat/attachment_models_test.cpp
    chat/room_ai_tools_test.cpp
    chat/attachment_menu_view_test.cpp
    chat/room_header_view_test.cpp
    chat/room_member_row_view_test.cpp
    # The status bubbles: call cards, decryption failures, the send mark and the readers.
    chat/status_bubbles_view_test.cpp
    # The chat media sizing rule, the pixel probe and the bubbles' byte cache.
    chat/media_sizing_test.cpp
    # The image bubble, the reply thumbnail and the pending media bubble.
    chat/media_bubbles_view_test.cpp
    # The full emoji picker: its tabs, the search and the picks.
    chat/emoji_picker_view_test.cpp
    # The routed sample screens: the album, the media picker, share location and
    # stickers; and over the devserver, that none of them sends anything.
    chat/prototype_screens_view_test.cpp
    # Voice messages: the waveform's drawing rules, the shared player and the
    # private playback files; the recorder panel and sheet over a stand-in
    # microphone; sending to a matrix-nio peer and playing the fixture clip
    # over the devserver.
    chat/voice_test.cpp
    chat/fake_voice_recorder.h
    chat/voice_recorder_view_test.cpp
    # The poll dialog and the poll card in a shown window, and the frame the poll
    # and task dialogs share.
    chat/compose_dialog_view_test.cpp
    chat/poll_view_test.cpp
    # The task dialog, the task card and the tasks dashboard in a shown window.
    chat/task_view_test.cpp
    chat/room_tools_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_gui_keychain_tests GUI
  SOURCES
    # The video bubble, the room media viewer with its pages and the image viewer,
    # shown offscreen with the fixture film and pictures.
    chat/image_viewer_dialog_view_test.cpp
    chat/media_viewer_test_support.h
    chat/video_bubble_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test Qt6::Multimedia
  LABELS keychain)
target_compile_definitions(features_chat_gui_keychain_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")
