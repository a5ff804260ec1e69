# Fuzz targets for every outside input the game and its tools read: layouts (the reader, and a
# layout played on the real board), the level table, the settings store's values as the attribute
# types read them, the scenario runner's script reader, remote values with the ad waterfalls they
# configure, the ad stand-ins' settings file, and the shop and reward screens tapped at random on a
# real store (the coins, cars and counts it holds after each quit agree). Seeds: the shipped assets and
# fuzz/corpus/.
#
# With BLOCKPARK_FUZZ (clang; the `fuzz` preset, `make fuzz`) each target is a libFuzzer program.
# Otherwise each links fuzz/MutationDriver.cpp, which runs the corpus and a fixed number of seeded
# mutations: that short run is a test of every build, sanitized ones included.
set(BLOCKPARK_FUZZ_TARGETS layout load_stage level_table attributes sim_script remote_values ads_settings
                            shop_rewards)
set(fuzz_corpus_layout ${CMAKE_SOURCE_DIR}/assets/StageData2)
set(fuzz_corpus_load_stage ${CMAKE_SOURCE_DIR}/assets/StageData2)
set(fuzz_corpus_level_table ${CMAKE_SOURCE_DIR}/assets/Table ${CMAKE_SOURCE_DIR}/fuzz/corpus/level_table)
set(fuzz_corpus_attributes ${CMAKE_SOURCE_DIR}/fuzz/corpus/attributes)
set(fuzz_corpus_sim_script ${CMAKE_SOURCE_DIR}/fuzz/corpus/sim)
set(fuzz_corpus_remote_values ${CMAKE_SOURCE_DIR}/fuzz/corpus/remote)
set(fuzz_corpus_ads_settings ${CMAKE_SOURCE_DIR}/fuzz/corpus/ads_settings)
set(fuzz_corpus_shop_rewards ${CMAKE_SOURCE_DIR}/fuzz/corpus/shop_rewards)
set(fuzz_runs_load_stage 300) # each run plays a level
set(fuzz_runs_attributes 20000)
set(fuzz_runs_sim_script 20000)
set(fuzz_runs_remote_values 1000) # each run builds a world with the ad services
set(fuzz_runs_shop_rewards 10) # each run plays the shop and the reward screens for seconds of game time
set(BLOCKPARK_FUZZ_SECONDS 3 CACHE STRING "Seconds each libFuzzer target runs as a test")

foreach(name ${BLOCKPARK_FUZZ_TARGETS})
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  target_link_libraries(fuzz_${name} PRIVATE bp_app)
  set(corpus ${fuzz_corpus_${name}})
  if(BLOCKPARK_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer writes what it finds into its first folder: a copy in the build tree, so the seeds
    # in the source tree stay as they are. An input that leaks fails the run as a crash does.
    set(work ${CMAKE_BINARY_DIR}/corpus/${name})
    add_test(NAME fuzz.${name}
             COMMAND fuzz_${name} -max_total_time=${BLOCKPARK_FUZZ_SECONDS} -timeout=20 -rss_limit_mb=2048
                     ${work} ${corpus})
    file(MAKE_DIRECTORY ${work})
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/MutationDriver.cpp)
    if(DEFINED fuzz_runs_${name})
      set(runs ${fuzz_runs_${name}})
    else()
      set(runs 2000)
    endif()
    add_test(NAME fuzz.${name} COMMAND fuzz_${name} --runs ${runs} ${corpus})
  endif()
endforeach()
