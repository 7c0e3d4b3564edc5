# vesko_clip(<name> CODEC h264|hevc SIZE <WxH> FRAMES <n> GOP <g> [PRESET <p>] [REFERENCE])
# Encodes a test-pattern clip as a raw Annex B stream into <build>/vesko_clips/<name> at build
# time (cached in the build tree); with REFERENCE also ffmpeg's own decode of it as
# <name>.yuv (planar 4:2:0). Appends the outputs to the list VESKO_CLIP_FILES.
find_program(QV_FFMPEG ffmpeg REQUIRED)
set(VESKO_CLIP_DIR ${CMAKE_BINARY_DIR}/vesko_clips)

function(vesko_clip name)
  cmake_parse_arguments(C "REFERENCE" "CODEC;SIZE;FRAMES;GOP;PRESET" "" ${ARGN})
  if(NOT C_PRESET)
    set(C_PRESET ultrafast)
  endif()
  set(out ${VESKO_CLIP_DIR}/${name})
  if(C_CODEC STREQUAL "h264")
    set(encode -c:v libx264 -preset ${C_PRESET} -bf 0 -g ${C_GOP} -keyint_min ${C_GOP}
               -sc_threshold 0 -threads 1 -f h264)
  else()
    set(encode -c:v libx265 -preset ${C_PRESET}
               -x265-params bframes=0:keyint=${C_GOP}:min-keyint=${C_GOP}:scenecut=0:log-level=error
               -f hevc)
  endif()
  set(outputs ${out})
  set(reference)
  if(C_REFERENCE)
    list(APPEND outputs ${out}.yuv)
    set(reference COMMAND ${QV_FFMPEG} -hide_banner -loglevel error -y -i ${out}
                  -f rawvideo -pix_fmt yuv420p ${out}.yuv)
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VESKO_CLIP_DIR}
    COMMAND ${QV_FFMPEG} -hide_banner -loglevel error -y -f lavfi
            -i testsrc2=size=${C_SIZE}:rate=25 -frames:v ${C_FRAMES} -pix_fmt yuv420p
            ${encode} ${out}
    ${reference}
    COMMENT "Encoding test clip ${name}"
    VERBATIM)
  set(VESKO_CLIP_FILES ${VESKO_CLIP_FILES} ${outputs} PARENT_SCOPE)
endfunction()
