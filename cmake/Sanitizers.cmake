# VX40_SANITIZE applies to everything built here, the test framework included.
if(VX40_SANITIZE)
  add_compile_options(-fsanitize=${VX40_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VX40_SANITIZE})
endif()
