<link rel="icon" type="image/png" href="%GLIMRA_ICON_URL%">
<meta name="glimra-menu-icon" content="%GLIMRA_MENU_URL%">
<style>.vantory-preview-badge{position:fixed;right:8px;bottom:8px;width:32px;height:32px;background:url("%GLIMRA_MENU_URL%") no-repeat center/contain;}</style>
