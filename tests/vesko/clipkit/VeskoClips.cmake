# vesko_clip(<name> CODEC h264|hevc SIZE <WxH> FRAMES <n> [GOP <g>] [PRESET <p>]
#            [PIX_FMT <format>] [DEFAULTS] [REFERENCE] [ORDER])
# Encodes a test-pattern clip as a raw Annex B stream into <build>/vesko_clips/<name> at build
# time (cached in the build tree). By default the clip has no B-frames and a key frame every
# <g> pictures; DEFAULTS leaves GOP, B-frames and preset to the encoder's defaults. PIX_FMT is
# the pixel format encoded (yuv420p unless given: yuv422p, yuv444p, yuvj420p for full range).
# With REFERENCE also ffmpeg's own decode of it as <name>.yuv (planar 4:2:0, limited range);
# with ORDER <name>.order, the byte position in the clip of each picture's unit, one line per
# picture in display order. Appends the outputs to the list VESKO_CLIP_FILES.
find_program(QV_FFMPEG ffmpeg REQUIRED)
find_program(QV_FFPROBE ffprobe REQUIRED)
set(VESKO_CLIP_DIR ${CMAKE_BINARY_DIR}/vesko_clips)

function(vesko_clip name)
  cmake_parse_arguments(C "REFERENCE;DEFAULTS;ORDER" "CODEC;SIZE;FRAMES;GOP;PRESET;PIX_FMT" ""
                        ${ARGN})
  if(NOT C_PRESET)
    set(C_PRESET ultrafast)
  endif()
  if(NOT C_PIX_FMT)
    set(C_PIX_FMT yuv420p)
  endif()
  set(out ${VESKO_CLIP_DIR}/${name})
  if(C_CODEC STREQUAL "h264")
    if(C_DEFAULTS)
      set(encode -c:v libx264 -threads 1 -f h264)
    else()
      set(encode -c:v libx264 -preset ${C_PRESET} -bf 0 -g ${C_GOP} -keyint_min ${C_GOP}
                 -sc_threshold 0 -threads 1 -f h264)
    endif()
  else()
    if(C_DEFAULTS)
      set(encode -c:v libx265 -x265-params log-level=error -f hevc)
    else()
      set(encode -c:v libx265 -preset ${C_PRESET}
                 -x265-params bframes=0:keyint=${C_GOP}:min-keyint=${C_GOP}:scenecut=0:log-level=error
                 -f hevc)
    endif()
  endif()
  set(outputs ${out})
  set(reference)
  if(C_REFERENCE)
    list(APPEND outputs ${out}.yuv)
    set(reference COMMAND ${QV_FFMPEG} -hide_banner -loglevel error -y -i ${out}
                  -f rawvideo -pix_fmt yuv420p ${out}.yuv)
  endif()
  set(order)
  if(C_ORDER)
    list(APPEND outputs ${out}.order)
    set(order COMMAND ${QV_FFPROBE} -v error -show_entries frame=pkt_pos -of csv=p=0
              -o ${out}.order ${out})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VESKO_CLIP_DIR}
    COMMAND ${QV_FFMPEG} -hide_banner -loglevel error -y -f lavfi
            -i testsrc2=size=${C_SIZE}:rate=25 -frames:v ${C_FRAMES} -pix_fmt ${C_PIX_FMT}
            ${encode} ${out}
    ${reference}
    ${order}
    COMMENT "Encoding test clip ${name}"
    VERBATIM)
  set(VESKO_CLIP_FILES ${VESKO_CLIP_FILES} ${outputs} PARENT_SCOPE)
endfunction()
