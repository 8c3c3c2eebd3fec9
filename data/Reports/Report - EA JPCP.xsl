<?xml version="1.0" encoding="UTF-8"?>
<!-- The report of an early-age JPCP strategy or comparison: the project, the strategy's inputs
     with their charts, the analysis (warnings, opening to traffic, stress and strength, dowels,
     evaporation) and the comparison's tables. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/">
    <html>
      <xsl:call-template name="page-head"><xsl:with-param name="title">Early-age JPCP report</xsl:with-param></xsl:call-template>
      <body>
        <xsl:call-template name="page-header"><xsl:with-param name="title">Early-age JPCP report</xsl:with-param></xsl:call-template>
        <xsl:call-template name="project-section"/>
        <xsl:for-each select="$strategies">
          <xsl:call-template name="strategy-heading"><xsl:with-param name="s" select="."/></xsl:call-template>
          <xsl:call-template name="early-age-inputs"><xsl:with-param name="s" select="."/></xsl:call-template>
          <xsl:call-template name="jpcp-results"><xsl:with-param name="s" select="."/></xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="/Project/colComparisons/clsComparison">
          <xsl:call-template name="comparison-section">
            <xsl:with-param name="c" select="."/>
            <xsl:with-param name="list" select="26"/>
          </xsl:call-template>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="jpcp-results">
    <xsl:param name="s"/>
    <xsl:variable name="a" select="$s/Class[@sName='clsAnalysisEAJPCP']"/>
    <div class="keep">
      <h1>Early-age analysis</h1>
      <xsl:if test="number($s/Property[@sName='iStatus']/vValue) != 4"><xsl:call-template name="no-results"/></xsl:if>
      <xsl:call-template name="text-result">
        <xsl:with-param name="p" select="$a/Property[@sName='sWarnings']"/>
        <xsl:with-param name="heading">Warnings</xsl:with-param>
      </xsl:call-template>
    </div>
    <xsl:call-template name="text-result">
      <xsl:with-param name="p" select="$a/Property[@sName='sOpening']"/>
      <xsl:with-param name="heading">Opening to traffic</xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="properties"><xsl:with-param name="rows" select="$a/Property[@sName='xStrngLossFct']"/></xsl:call-template>
    <xsl:call-template name="picture"><xsl:with-param name="heading">Stress and strength</xsl:with-param><xsl:with-param name="file">analysiseajpcp.png</xsl:with-param><xsl:with-param name="caption">Critical stress and strength over the first 72 hours</xsl:with-param></xsl:call-template>
    <xsl:call-template name="picture"><xsl:with-param name="heading">Dowels</xsl:with-param><xsl:with-param name="file">dowelanalysis.png</xsl:with-param><xsl:with-param name="caption">Bearing stress and bearing strength at the dowels</xsl:with-param></xsl:call-template>
    <xsl:call-template name="evaporation"/>
  </xsl:template>
</xsl:stylesheet>
