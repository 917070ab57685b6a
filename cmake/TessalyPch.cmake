# Precompiled headers: the heavy Qt, QCoro and JSON headers are parsed once per
# kind of target instead of once per source file. Targets reuse the header of a
# donor target (tessaly_pch here, tessaly_pch_tests for the tests).
set(TESSALY_PCH_HEADERS
  <algorithm> <chrono> <functional> <map> <memory> <optional> <set> <stdexcept>
  <string> <utility> <vector>
  <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QPointer> <QRegularExpression>
  <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QCoroTask>
  <nlohmann/json.hpp>)

# tessaly_add_pch_donor(<name> HEADERS ... LIBS ... [OPTIONS ...])
# OPTIONS are compile options of the donor and of every target reusing it.
function(tessaly_add_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${name} STATIC "${PROJECT_SOURCE_DIR}/cmake/pch/anchor.cpp")
  tessaly_target_flags(${name})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  set_target_properties(${name} PROPERTIES TESSALY_PCH_OPTIONS "${ARG_OPTIONS}")
  target_link_libraries(${name} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${TESSALY_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

tessaly_add_pch_donor(tessaly_pch)
