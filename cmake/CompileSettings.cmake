# One place for the compile settings every target of the project shares.
add_library(tracklark_settings INTERFACE)
target_compile_features(tracklark_settings INTERFACE cxx_std_20)
target_compile_options(tracklark_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow
  $<$<BOOL:${TRACKLARK_WERROR}>:-Werror>)
target_compile_definitions(tracklark_settings INTERFACE
  QT_NO_FOREACH
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
# Sources include each other by their path from the project root ("db/...").
target_include_directories(tracklark_settings INTERFACE ${PROJECT_SOURCE_DIR})
